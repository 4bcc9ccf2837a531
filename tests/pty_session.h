#pragma once

#include <termios.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace calc16_test {

/// A program running in a pseudo-terminal of its own, typed at like a
/// person would and read back byte for byte.
class PtySession {
 public:
  /// Starts `program` with a UTF-8 locale (or `locale`) on a new terminal,
  /// in its foreground or, with `background`, in a process group behind it.
  explicit PtySession(const char* program, const char* locale = "C.UTF-8", bool background = false);
  ~PtySession();

  void Type(std::string_view keys);

  /// Reads until `text` has appeared in the output; false after `ms`.
  bool WaitFor(std::string_view text, int ms = 5000);

  /// True when the program is still running after `ms`.
  bool StillRunningAfter(int ms);

  void Signal(int signal_number);

  /// Waits for the end; the exit code, or -1 for a death by signal.
  int ExitCode();

  /// Everything the program wrote so far.
  const std::string& output() const { return output_; }

  /// Whether the terminal's settings now equal those before the start.
  bool SettingsRestored() const;

 private:
  void ReadAvailable(int ms);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  termios before_ = {};
  std::string output_;
};

}  // namespace calc16_test
