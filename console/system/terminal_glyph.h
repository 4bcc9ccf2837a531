#pragma once

#include "console/console.h"

namespace console {

/// Whether the terminal's character set, as the locale names it, is UTF-8.
bool LocaleIsUtf8();

/// The bytes that show the printable code `code` (32 to 255) on a terminal:
/// its character as UTF-8 there, elsewhere the byte itself, except the
/// bytes a terminal would take as a control code, which show as "?".
/// Returns the count written to `out` (1 to 4).
int TerminalGlyph(Char code, bool utf8, char* out);

}  // namespace console
