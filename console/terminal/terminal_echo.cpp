/*
 * Passes a line's end to the terminal output as a carriage return.
 */
#include "console/terminal/terminal_echo.h"

#include "text/control_codes.h"

namespace console {

void TerminalEcho::LineEnded(Screen& screen) { output_.Show(screen, text::kCarriageReturn); }

}  // namespace console
