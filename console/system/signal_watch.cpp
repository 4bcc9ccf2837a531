/*
 * Turns signals into flags that ordinary code polls. The handler sets a flag and puts a byte into
 * a pipe, which the waits poll beside their own descriptor, so a signal landing just before poll
 * blocks still wakes it. WatchSignals creates that pipe, so it comes first. The waits empty the
 * pipe but leave the flags for the Take and Clear calls.
 */
#include "console/system/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace console {

namespace {

// How long an end waits for an output that takes nothing.
constexpr int kStalledOutputMs = 2000;

volatile std::sig_atomic_t close_requested = 0;
volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t suspend_requested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t any_came = 0;
volatile std::sig_atomic_t interrupt_closes = 0;
int wake_pipe[2] = {-1, -1};

// Only async-signal-safe work: a flag and one byte into a non-blocking pipe.
extern "C" void OnSignal(int signal_number) {
  // The write below may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGINT:
      interrupted = 1;
      if (interrupt_closes != 0) close_requested = 1;
      break;
    case SIGTSTP:
      suspend_requested = 1;
      break;
    case SIGCONT:
      continued = 1;
      break;
    default:
      close_requested = 1;
      break;
  }
  any_came = 1;
  const char byte = 1;
  // A full pipe refuses the byte, which loses nothing: the bytes already in it keep it readable.
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

bool Pending() { return close_requested != 0 || interrupted != 0 || suspend_requested != 0 || continued != 0; }

void DrainWakePipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool Watch(std::initializer_list<int> signals) {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read or write returns so the flag is seen.
  for (const int signal_number : signals) {
    if (sigaction(signal_number, &action, nullptr) != 0) return false;
  }
  return true;
}

}  // namespace

bool WatchSignals() {
  // Once is enough for the process: a console started again keeps the pipe.
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  if (!Watch({SIGINT, SIGHUP, SIGTERM, SIGQUIT})) return false;
  return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
}

bool WatchJobControl() { return Watch({SIGTSTP, SIGCONT}); }

void InterruptCloses() { interrupt_closes = 1; }

const volatile std::sig_atomic_t& AnySignalCame() { return any_came; }

bool CloseRequested() { return close_requested != 0; }
bool Interrupted() { return interrupted != 0; }
void ClearInterrupt() { interrupted = 0; }

bool TakeSuspendRequest() {
  const bool requested = suspend_requested != 0;
  suspend_requested = 0;
  return requested;
}

bool TakeContinued() {
  const bool came = continued != 0;
  continued = 0;
  return came;
}

void StopProcess() {
  // With OnSignal still in place, the raise would only set a flag and not stop the process.
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  // Continued: the SIGCONT that woke us is answered by our caller.
  Watch({SIGTSTP});
  continued = 0;
}

int SignalDescriptor() { return wake_pipe[0]; }

void TakeSignalWakeUps() { DrainWakePipe(); }

Ready WaitReady(int fd, short events, int timeout_ms) {
  pollfd fds[2] = {{fd, events, 0}, {wake_pipe[0], POLLIN, 0}};
  for (;;) {
    // Looked at before polling too: WaitWritable may have drained the byte of a signal whose flag
    // is still set, and poll alone would then sleep on.
    if (Pending()) return Ready::kSignal;
    const int ready = poll(fds, 2, timeout_ms);
    // After a failed poll the revents are not to be relied on; a watched signal shows in Pending
    // on the next pass.
    if (ready < 0 && errno == EINTR) continue;
    if (fds[1].revents != 0) DrainWakePipe();
    if (Pending()) return Ready::kSignal;
    if (ready == 0) return Ready::kTimeout;
    if (ready < 0 || fds[0].revents != 0) return Ready::kYes;
  }
}

bool WaitWritable(int fd, InputWhileWaiting* input) {
  pollfd fds[3] = {{fd, POLLOUT, 0}, {wake_pipe[0], POLLIN, 0}, {kNoDescriptor, POLLIN, 0}};
  if (input != nullptr) fds[2].fd = input->InputDescriptor();
  for (;;) {
    // Worked out afresh on each pass: a SIGTERM during an endless wait wakes poll, and the next
    // pass allows 2000 ms.
    const int ready = poll(fds, 3, close_requested != 0 ? kStalledOutputMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (fds[1].revents != 0) DrainWakePipe();
    if (ready == 0) return false;
    if (ready < 0 || fds[0].revents != 0) return true;
    // Input left unread would make poll return at once again and again, so it is unwatched for the
    // rest of this wait.
    if (fds[2].revents != 0 && !input->TakeInput()) fds[2].fd = kNoDescriptor;
  }
}

// Puts no byte in the pipe; when called from within TakeInput, the next pass of WaitWritable sees
// the flag.
void RequestClose() { close_requested = 1; }

}  // namespace console
