#include "console/signal_watch.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace console {

namespace {

volatile std::sig_atomic_t pending = 0;
int wake_pipe[2] = {-1, -1};

// Only async-signal-safe work: a flag and one byte into a non-blocking pipe.
extern "C" void OnSignal(int signal_number) {
  const int saved_errno = errno;
  pending = signal_number;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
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

int PendingSignal() { return pending; }

bool WaitReady(int fd, short events) {
  pollfd fds[2] = {{fd, events, 0}, {wake_pipe[0], POLLIN, 0}};
  for (;;) {
    if (pending != 0) return false;
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (pending != 0) return false;
    if (ready < 0 || fds[0].revents != 0) return true;
  }
}

}  // namespace console
