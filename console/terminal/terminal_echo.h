#pragma once

#include "console/screen/keyboard_line.h"
#include "console/terminal/terminal_output.h"

namespace console {

/// The terminal's echo of the line being read, through its output, so that
/// nothing typed reaches the terminal as a control code.
class TerminalEcho : public LineEcho {
 public:
  explicit TerminalEcho(TerminalOutput& output) : output_(output) {}
  virtual ~TerminalEcho() = default;
  TerminalEcho(const TerminalEcho&) = delete;
  TerminalEcho& operator=(const TerminalEcho&) = delete;

  void Typed(Screen& screen, Char code) override;
  void Erased(Screen& screen) override;
  void LineEnded(Screen& screen) override;

 protected:
  /// Before each echo: where the bytes are written out when they pile up.
  virtual void MakeRoom() {}

 private:
  TerminalOutput& output_;
};

}  // namespace console
