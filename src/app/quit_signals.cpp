/*
 * The handler and the window thread share one global pipe, so only one object can be installed at
 * a time. A second object made while the first lives finds the pipe open and stays inactive, with
 * Installed() false.
 */
#include "app/quit_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>

namespace quorvel {

namespace {

// Read end and write end; -1 while no object is installed.
int g_pipe[2] = {-1, -1};
constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

void OnSignal(int) {
    // write may change errno, and the code the signal interrupted must see its own value again.
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a pending quit.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal carry on instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

CQuitSignals::CQuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
    // Non-blocking ends mean the handler never blocks and Drain's loop stops once the pipe is
    // empty; O_CLOEXEC keeps child processes from inheriting the ends.
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
    for (const int signal : kSignals)
        SetHandler(signal, OnSignal);
}

CQuitSignals::~CQuitSignals() {
    if (notifier_ == nullptr) return;
    // Default handlers return before the pipe closes, so no handler writes to a closed descriptor.
    for (const int signal : kSignals)
        SetHandler(signal, SIG_DFL);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CQuitSignals::Drain() {
    char bytes[16];
    // All pending bytes are read at once, so several signals that arrive together lead to one
    // onQuit call.
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (onQuit_) onQuit_();
}

}  // namespace quorvel
