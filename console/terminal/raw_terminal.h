#pragma once

#include <termios.h>

namespace console {

/// Holds a terminal in raw mode: no line mode, echo, signal keys or flow
/// control, so every key reaches the console. Restore() puts back the
/// settings found and is harmless to repeat. While the terminal is held, a
/// crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes the closing
/// bytes and puts the settings back before the process dies by it.
class RawTerminal {
 public:
  /// Saves the settings and applies raw mode. False when the settings
  /// cannot be read or changed, or the process is not in the terminal's
  /// foreground.
  bool Take(int fd);
  /// Applies raw mode again over the saved settings, after someone else
  /// (a shell, while the process was stopped) may have changed them. False
  /// when it cannot, as from the background.
  bool Reapply();
  /// Whether the terminal is still in raw mode; a shell that had it while
  /// the process ran in the background leaves its own settings.
  bool StillRaw() const;
  void Restore();
  bool held() const { return fd_ >= 0; }

  /// What a crash writes to standard output, one text after the other,
  /// before the settings go back: the console's own closing bytes for what
  /// it has changed. Texts that live as long as the program.
  static void SetCrashBytes(const char* first, const char* second = "", const char* third = "");

 private:
  int fd_ = -1;
  termios saved_ = {};
  termios raw_ = {};
};

/// Whether this process is in the foreground of the terminal at `fd`: from
/// the background, changing its settings would stop the process.
bool InForeground(int fd);

/// Whether the terminal at `fd` is this process's controlling terminal: one
/// reached without it (su -c, setsid) gives no foreground to take, and its
/// Ctrl+C would go to another process.
bool IsControllingTerminal(int fd);

/// From the background, stops the process until it is continued, as the
/// terminal stops any process that would change it from there (SIGTTOU).
/// Whether the process is in the background is decided at that instant, so
/// a shell's `fg` that comes just before is never missed. In the
/// foreground, or where SIGTTOU stops nothing (ignored, blocked, or no shell
/// left to continue the process), it only waits for the output to drain.
void StopWhileInBackground(int fd);

}  // namespace console
