/*
 * Ends the typed line by showing a carriage return through the output.
 */
#include "console/terminal/terminal_echo.h"

#include "console/text/control_codes.h"

namespace console {

void TerminalEcho::LineEnded(Screen& screen) { output_.Show(screen, kCarriageReturn); }

}  // namespace console
