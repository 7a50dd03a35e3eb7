#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::test {

// A program run as a real second process; its standard output and error come back over
// pipes, and it is killed when this object goes.
class CChildProcess {
public:
    // env: extra "NAME=value" entries for the child's environment.
    explicit CChildProcess(std::vector<std::string> argv, std::vector<std::string> env = {}) {
        int out[2], err[2];
        EXPECT_EQ(pipe(out), 0);
        EXPECT_EQ(pipe(err), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            for (std::string& entry : env)
                putenv(entry.data());
            std::vector<char*> args;
            for (std::string& arg : argv)
                args.push_back(arg.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        stdout_ = out[0];
        stderr_ = err[0];
    }
    ~CChildProcess() {
        Kill();
        close(stdout_);
        close(stderr_);
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // The next line the program prints, or what came of it when none ends within 10 s.
    std::string ReadLine() {
        std::string line;
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, 10000) == 1 && read(stdout_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    void Signal(int signal) {
        if (pid_ > 0) kill(pid_, signal);
    }

    // Waits for the program to end, collecting what it printed; its exit status, or -1 when
    // it did not end within timeoutMs (it is killed then).
    int Wait(int timeoutMs, std::string* out = nullptr, std::string* err = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            Drain(stdout_, &out_);
            Drain(stderr_, &err_);
            if (std::chrono::steady_clock::now() > until) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        Drain(stdout_, &out_);
        Drain(stderr_, &err_);
        if (out != nullptr) *out = out_;
        if (err != nullptr) *err = err_;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static void Drain(int fd, std::string* into) {
        char chunk[4096];
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 0) == 1) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            into->append(chunk, static_cast<size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int stderr_ = -1;
    std::string out_;
    std::string err_;
};

}  // namespace quorvel::test
