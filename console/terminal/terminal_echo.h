#pragma once

#include "console/screen/keyboard_line.h"
#include "console/terminal/terminal_output.h"

namespace console {

/// The terminal's echo of the line being read, through its output, so that
/// nothing typed reaches the terminal as a control code.
class TerminalEcho final : public LineEcho {
 public:
  explicit TerminalEcho(TerminalOutput& output) : output_(output) {}

  void Typed(Screen& screen, Char code) override { output_.Show(screen, code); }
  void Erased(Screen& screen) override { output_.Erase(screen); }
  void LineEnded(Screen& screen) override;

 private:
  TerminalOutput& output_;
};

}  // namespace console
