#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A thread that runs one job at a time for the thread that made it, so that
// a bulk lookup searches its next chunk while the caller, holding the GIL,
// makes the Python objects of the last. A job must not touch Python.
namespace kelvarin::python {

class SearchWorker final {
public:
    SearchWorker();
    // Waits for the job under way, then ends the thread.
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // Starts `job`; the last one must have been waited for.
    void Start(std::function<void()> job);

    // Waits for the job started last; rethrows what it threw.
    void Wait();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;   // guarded by mutex_, empty when none is waiting
    bool busy_ = false;           // guarded by mutex_
    bool stopping_ = false;       // guarded by mutex_
    std::exception_ptr failure_;  // guarded by mutex_
    std::thread thread_;          // last, so that it starts once the rest is made
};

}  // namespace kelvarin::python
