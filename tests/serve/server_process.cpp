/*
 * Runs kelvarin-serve as a child process for the reliability tests. The constructor spawns it on a
 * loopback address with port 0 and routes its stderr through a pipe. A reader thread appends the
 * output to log_ and wakes any waiters, and the constructor waits for the listening line to read
 * the chosen port. WaitForExit reaps the child and sets reaped_, after which Signal and the
 * destructor leave the child alone.
 */
#include "server_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace kelvarin::serve::testing {

std::string ServeProgram()
{
    return KELVARIN_SERVE_PROGRAM;
}

ServerProcess::ServerProcess(const std::vector<std::string>& arguments)
{
    // With port 0 the system picks a free port. The real port is read from the log once the server
    // is listening.
    std::vector<std::string> texts = {ServeProgram(), "--listen", "127.0.0.1:0"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings held by texts, so texts must outlive the posix_spawn call.
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    int errors[2];
    // O_CLOEXEC keeps both ends out of the child except the dup2 copy, which becomes the child's
    // stderr without the flag. The reader therefore sees end of file once the child's stderr
    // closes.
    if (pipe2(errors, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its own write end straight away. Otherwise the read end would never reach
    // end of file.
    close(errors[1]);
    if (spawned != 0) {
        close(errors[0]);
        // pid_ = -1 makes Signal and the destructor skip the child.
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << argv[0];
        return;
    }
    reader_ = std::thread([this, fd = errors[0]] { ReadErrors(fd); });
    // A sanitizer build reads the table more slowly.
    if (!WaitForLog("listening on http://127.0.0.1:", std::chrono::seconds(30))) {
        ADD_FAILURE() << "the server did not start:\n" << Log();
        return;
    }
    std::smatch match;
    const std::string log = Log();
    if (std::regex_search(log, match, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)")))
        port_ = std::stoi(match[1]);
}

ServerProcess::~ServerProcess()
{
    if (pid_ > 0 && !reaped_) {
        // SIGKILL, then waitpid, so no zombie is left behind.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Joined after the kill: the child's exit closes the pipe, read returns 0, and the reader
    // thread ends.
    if (reader_.joinable())
        reader_.join();
}

void ServerProcess::Signal(int signal) const
{
    if (pid_ > 0 && !reaped_)
        kill(pid_, signal);
}

std::optional<int> ServerProcess::WaitForExit(std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        // WNOHANG polls every 10 ms until wait passes. nullopt means either a timeout or an exit
        // by signal.
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            reaped_ = true;
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool ServerProcess::WaitForLog(const std::string& text, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before any sleep, so text that is already logged returns at once.
    // Later checks run each time ReadErrors notifies.
    return logged_.wait_for(lock, wait, [&] { return log_.find(text) != std::string::npos; });
}

std::string ServerProcess::Log()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can read it without holding the lock.
    return log_;
}

long ServerProcess::ResidentKibibytes() const
{
    // Takes the VmRSS line of /proc/<pid>/status. stol skips the leading blanks and stops at the
    // unit. The result is 0 when no such line is read.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void ServerProcess::ReadErrors(int fd)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A result of 0 means end of file, once the child's stderr has closed. A negative result
        // is a read error, which also ends the loop.
        if (got <= 0)
            break;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            log_.append(buffer, static_cast<std::size_t>(got));
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once.
        logged_.notify_all();
    }
    close(fd);
}

}  // namespace kelvarin::serve::testing
