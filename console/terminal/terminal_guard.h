#pragma once

#include <termios.h>

namespace console {

/// Holds a terminal in raw mode: no line mode, echo, signal keys or flow
/// control, so every key reaches the console. Restore() puts back the
/// settings found and is harmless to repeat.
class TerminalGuard {
 public:
  /// False when the terminal's settings cannot be read or changed, or the
  /// process is not in the terminal's foreground.
  bool Take(int fd);
  void Restore();

 private:
  int fd_ = -1;
  termios saved_ = {};
};

}  // namespace console
