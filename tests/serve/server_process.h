#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelvarin::serve::testing {

// kelvarin-serve run as a child process on a free loopback port, its
// standard error collected as it comes.
class ServerProcess final {
public:
    // Starts the program with `arguments` (--listen 127.0.0.1:0 first) and
    // waits for it to say where it listens. Fails the test when it does not.
    explicit ServerProcess(const std::vector<std::string>& arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ != 0; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }

    void Signal(int signal) const;
    // The exit status once the process has ended within `wait`; nothing when
    // it has not (or was killed by a signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds wait);
    // Waits until standard error holds `text`; false when `wait` ran out.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds wait);
    std::string Log();
    // The process's resident memory, in kibibytes (0 once it has ended).
    long ResidentKibibytes() const;

private:
    void ReadErrors(int fd);

    pid_t pid_ = -1;
    int port_ = 0;
    bool reaped_ = false;
    std::mutex mutex_;
    std::condition_variable logged_;
    std::string log_;
    std::thread reader_;
};

// Where the program is, as the build passes it.
std::string ServeProgram();

}  // namespace kelvarin::serve::testing
