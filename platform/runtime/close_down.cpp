// The close-down request: a flag and a self-pipe that signal handlers may
// touch, and the event loop's side that turns a request into EVENT_CloseDown.

#include "platform/runtime/close_down.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/runtime/core.h"

namespace rt {

namespace {

constexpr int kCloseDownSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by signal handlers: lock-free atomics and the pipe's descriptors,
// which are set before any handler is installed and never change after.
std::atomic<bool> g_requested{false};
std::atomic<int> g_wake_read{-1};
std::atomic<int> g_wake_write{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void MakeWakePipe()
{
    if (g_wake_read.load() >= 0) return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_wake_write.store(ends[1]);
    g_wake_read.store(ends[0]);
}

void Wake()
{
    const int fd = g_wake_write.load();
    if (fd < 0) return;
    const char byte = 1;
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    // A full pipe (EAGAIN) already wakes whoever watches it.
}

void OnCloseDownSignal(int signal_number)
{
    const int saved_errno = errno;
    if (g_requested.exchange(true)) {
        // The second request: the user does not want to wait.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal_number, &fallback, nullptr);
        sigset_t this_one;
        sigemptyset(&this_one);
        sigaddset(&this_one, signal_number);
        ::sigprocmask(SIG_UNBLOCK, &this_one, nullptr); // blocked while its handler runs
        ::raise(signal_number);
        ::_exit(128 + signal_number); // not reached
    }
    Wake();
    errno = saved_errno;
}

} // namespace

void InstallCloseDownSignals()
{
    MakeWakePipe();
    struct sigaction action {};
    action.sa_handler = OnCloseDownSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : kCloseDownSignals) sigaddset(&action.sa_mask, signal_number);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : kCloseDownSignals) {
        // A signal the program was started ignoring stays ignored (nohup, a
        // background job's SIGINT).
        struct sigaction before {};
        if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal_number, &action, nullptr);
    }
}

void RequestCloseDown()
{
    MakeWakePipe();
    g_requested.store(true);
    Wake();
}

bool CloseDownPending()
{
    const int fd = g_wake_read.load();
    if (fd >= 0) {
        char drained[64];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
    }
    return g_requested.load() && !detail::Core::get().closing_down;
}

int CloseDownWakeDescriptor()
{
    MakeWakePipe();
    return g_wake_read.load();
}

namespace detail {

bool Core::take_close_down()
{
    if (closing_down || !g_requested.load()) return false;
    CloseDownPending(); // empties the pipe
    closing_down = true;
    for (Window* window : open_windows) window->post(EVENT_CloseDown);
    return true;
}

void Core::reset_close_down()
{
    closing_down = false;
    CloseDownPending();
    g_requested.store(false);
}

} // namespace detail
} // namespace rt
