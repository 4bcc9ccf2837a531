#include "console/terminal/terminal_echo.h"

#include "console/text/control_codes.h"

namespace console {

void TerminalEcho::Typed(Screen& screen, Char code) {
  MakeRoom();
  output_.Show(screen, code);
}

void TerminalEcho::Erased(Screen& screen) {
  MakeRoom();
  output_.Erase(screen);
}

void TerminalEcho::LineEnded(Screen& screen) {
  MakeRoom();
  output_.Show(screen, kCarriageReturn);
}

}  // namespace console
