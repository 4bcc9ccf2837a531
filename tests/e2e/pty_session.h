#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/spawn.h"

namespace calc16_test {

/// A program running in a pseudo-terminal of its own, typed at like a
/// person would and read back byte for byte.
class PtySession {
 public:
  enum class Start { kForeground, kBackground, kPipedInput, kNotControlling };

  /// Starts `program` with a UTF-8 locale (or `locale`) on a new terminal:
  /// in its foreground; in a process group behind it; in its foreground
  /// with standard input a pipe that Type() writes to; or in a session of
  /// its own, to which the terminal is not the controlling one (as after
  /// su -c). `arguments` ends with a null pointer; `settings`, when given,
  /// are the terminal's before the start. The program and the little shell
  /// between are killed when the test ends, however it ends.
  explicit PtySession(const char* program, const char* locale = "C.UTF-8", Start start = Start::kForeground,
                      const char* const* arguments = nullptr, const termios* settings = nullptr);
  ~PtySession();

  void Type(std::string_view keys);
  /// Types a lot, reading the program's output meanwhile, so that neither
  /// side waits for the other for ever.
  void TypeWhileReading(std::string_view keys);
  /// Closes the piped standard input: its end of input.
  void EndInput();

  /// Reads until `text` has appeared in the output; false after `ms`.
  bool WaitFor(std::string_view text, int ms = kPatienceMs) { return WaitPast(0, text, ms) != std::string::npos; }
  /// Reads until `text` has appeared at or after `from`; the position just
  /// past it, or npos after `ms`.
  std::size_t WaitPast(std::size_t from, std::string_view text, int ms = kPatienceMs);

  /// True when the program is still running after `ms`: for a stall,
  /// where the time itself is the case.
  bool StillRunningAfter(int ms);
  /// Waits until the program has taken all that was typed and every signal
  /// sent, and waits for more with no time limit: what they did is done,
  /// and it still runs. False after `ms`.
  bool WaitIdle(int ms = kPatienceMs);
  /// Waits until the program has taken the signals sent to it; false after
  /// `ms`.
  bool WaitSignalTaken(int ms = kPatienceMs);

  void Signal(int signal_number);
  /// The terminal's width from now on (0: one that does not know it).
  void Resize(int columns);
  /// Signals the terminal's foreground process group: the job that a
  /// shell in the session runs now.
  void SignalForeground(int signal_number);

  /// Waits until the program has stopped (job control); false after `ms`.
  bool WaitStopped(int ms = kPatienceMs);

  /// Holds the terminal's output, as a stalled reader would: the
  /// program's writes wait until it is let go.
  void HoldOutput(bool hold);
  /// Waits until the program (or `job`, a process a shell started on the
  /// terminal) waits for its output to be taken (the held output); false
  /// after `ms`.
  bool WaitBlockedWriting(int ms = kPatienceMs, pid_t job = 0);
  /// Waits until the program, its output held, has read all that was typed
  /// meanwhile, and still waits to write; false after `ms`.
  bool WaitTypedTakenWhileWriting(int ms = kPatienceMs);
  /// Waits until the program waits in poll with the limit `limit_ms`;
  /// false after `ms`.
  bool WaitPolling(int limit_ms, int ms = kPatienceMs);
  /// Waits until the program has read all that was typed, has no signal
  /// left to take, and waits in poll with the limit `limit_ms`: it has seen
  /// a pause after it. False after `ms`.
  bool WaitTypedTaken(int limit_ms, int ms = kPatienceMs);

  /// The terminal's settings now, and a way to change them as a shell would.
  termios Settings() const;
  void SetSettings(const termios& settings);

  /// Waits for the end; the exit code, or -1 for a death by signal (as
  /// the little shell between reports it).
  int ExitCode();

  pid_t pid() const { return pid_; }

  /// Everything the program wrote so far.
  const std::string& output() const { return output_; }

  /// Whether the terminal's settings now equal those before the start.
  bool SettingsRestored() const;

 private:
  // Reads what the program wrote, waiting up to `ms` for it; whether any came.
  bool ReadAvailable(int ms);
  // Reads the output until `ready` holds; false after `ms`, when it says
  // what it waited for, `what`, and what came.
  bool ReadUntil(const std::function<bool()>& ready, int ms, std::string_view what);

  static constexpr int kDiedBySignal = 250;  // no program under test ends with it

  int master_ = -1;
  int slave_ = -1;
  int input_ = -1;  // where Type() writes
  pid_t shell_ = -1;
  pid_t pid_ = -1;   // the program
  int report_ = -1;  // the shell's reports: the program's pid, then its stops
  int status_ = 0;
  bool ended_ = false;
  termios before_ = {};
  std::string output_;
};

}  // namespace calc16_test
