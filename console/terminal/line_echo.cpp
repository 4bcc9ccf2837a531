/*
 * Passes a key through the line editor and draws only the effect it reports, so a key that changed
 * nothing leaves the screen alone.
 */
#include "console/terminal/line_echo.h"

#include "console/control_codes.h"

namespace console {

namespace {
constexpr int kEraseKey = 127;  // what most terminals send for Backspace
}  // namespace

bool EchoKey(int key, LineEditor& line, Screen& screen, TerminalOutput& output) {
  if (key == kCarriageReturn) {
    output.Show(screen, kCarriageReturn);
    return true;
  }
  // Mapped before Feed, so both codes erase alike.
  if (key == kEraseKey) key = kBackspace;
  switch (line.Feed(static_cast<Char>(key))) {
    case LineEditor::Effect::kAppended: output.Show(screen, line.last()); break;
    case LineEditor::Effect::kErased: output.Erase(screen); break;
    case LineEditor::Effect::kNone: break;
  }
  return false;
}

}  // namespace console
