/*
 * Turns signals into flags that ordinary code can test, with a pipe to wake a poll that is already
 * asleep. OnSignal sets a flag and then writes a byte; WaitReady polls the pipe beside the
 * caller's descriptor and tests the flags. WatchSignals has to succeed first, as it creates the
 * pipe.
 */
#include "console/signal_watch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>

namespace console {

namespace {

volatile std::sig_atomic_t close_requested = 0;
volatile std::sig_atomic_t interrupted = 0;
int wake_pipe[2] = {-1, -1};

// Only async-signal-safe work: a flag and one byte into a non-blocking pipe.
extern "C" void OnSignal(int signal_number) {
  // write may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  if (signal_number == SIGINT) {
    interrupted = 1;
  } else {
    close_requested = 1;
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

bool Pending() { return close_requested != 0 || interrupted != 0; }

void DrainWakePipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

bool WatchSignals() {
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read or write returns so the flag is seen.
  for (int signal_number : {SIGINT, SIGHUP, SIGTERM}) {
    if (sigaction(signal_number, &action, nullptr) != 0) return false;
  }
  return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
}

bool CloseRequested() { return close_requested != 0; }
bool Interrupted() { return interrupted != 0; }
void ClearInterrupt() { interrupted = 0; }

Ready WaitReady(int fd, short events, int timeout_ms) {
  pollfd fds[2] = {{fd, events, 0}, {wake_pipe[0], POLLIN, 0}};
  for (;;) {
    // Tested before sleeping: an earlier wait may have drained the signal's byte while its flag is
    // still set, and then poll would not wake for it.
    if (Pending()) return Ready::kSignal;
    const int ready = poll(fds, 2, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (fds[1].revents != 0) DrainWakePipe();
    if (Pending()) return Ready::kSignal;
    if (ready == 0) return Ready::kTimeout;
    if (ready < 0 || fds[0].revents != 0) return Ready::kYes;
  }
}

}  // namespace console
