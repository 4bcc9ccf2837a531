#pragma once

#include <csignal>

namespace console {

/// Turns SIGINT, SIGHUP, SIGTERM and SIGQUIT into flags and a wake-up of
/// WaitReady, and ignores SIGPIPE so that a closed output shows as a
/// failed write. False when the handlers cannot be installed.
bool WatchSignals();

/// For a console without a break: SIGINT closes it as SIGTERM does, also
/// while an output that takes nothing holds it (see WaitWritable).
void InterruptCloses();

/// Also turns SIGTSTP and SIGCONT into flags, for a console that must give
/// the terminal back before it stops and take it again when continued.
bool WatchJobControl();

/// Set by the first watched signal and never cleared: a console whose
/// events are only signals has none to process until it is set.
const volatile std::sig_atomic_t& AnySignalCame();

/// SIGHUP, SIGTERM or SIGQUIT came: the console is to close. It stays set.
bool CloseRequested();

/// SIGINT came and has not been cleared.
bool Interrupted();
void ClearInterrupt();

/// SIGTSTP or SIGCONT came since the last call; each call clears its flag.
bool TakeSuspendRequest();
bool TakeContinued();

/// Stops the process as SIGTSTP does by default; returns once continued.
void StopProcess();

/// For a console that waits in an event loop of its own: the descriptor
/// that becomes readable when a watched signal comes (-1 before
/// WatchSignals), and the call that empties it once the flags are read.
int SignalDescriptor();
void TakeSignalWakeUps();

enum class Ready { kYes, kSignal, kTimeout };

/// No descriptor to watch: a wait for signals and the time alone.
inline constexpr int kNoDescriptor = -1;

/// Waits until `fd` is ready for `events` (poll flags), a watched signal is
/// pending, or `timeout_ms` passes (-1: no limit). kYes also when the
/// descriptor has failed: the caller's read or write then reports it. An
/// `fd` of kNoDescriptor waits for signals and the time alone.
Ready WaitReady(int fd, short events, int timeout_ms = -1);

/// What a wait for output takes in meanwhile: a console whose keyboard has
/// keys that must act while its output is held.
class InputWhileWaiting {
 public:
  /// The descriptor to watch, or kNoDescriptor.
  virtual int InputDescriptor() const = 0;
  /// Called when the input has bytes; false when it takes no more for now.
  virtual bool TakeInput() = 0;

 protected:
  ~InputWhileWaiting() = default;
};

/// Waits until `fd` takes output, passing `input`'s bytes to it meanwhile.
/// Signals do not end the wait, since they are acted on at the console's
/// next WaitReady; but once the console is to close, an output that takes
/// nothing for a while is given up: false.
bool WaitWritable(int fd, InputWhileWaiting* input = nullptr);

/// The console is to close, as SIGTERM asks: for a close key that comes
/// while the output is held.
void RequestClose();

}  // namespace console
