/*
 * Runs each job handed to Start on one background thread. Start stores the job and marks the
 * worker busy; Run takes the job out under the mutex, runs it unlocked, then records any exception
 * and clears busy; Wait blocks until busy clears and rethrows. One condition variable serves every
 * change, so each side notifies all waiters.
 */
#include "search_worker.h"

#include <utility>

namespace kelvarin::python {

SearchWorker::SearchWorker() : thread_([this] { Run(); }) {}

SearchWorker::~SearchWorker()
{
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SearchWorker::Start(std::function<void()> job)
{
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void SearchWorker::Wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SearchWorker::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || job_; });
        if (stopping_)
            return;
        std::function<void()> job = std::exchange(job_, nullptr);
        // Unlocked so that Wait and the destructor can take the mutex while the job runs.
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace kelvarin::python
