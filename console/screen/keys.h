#pragma once

#include "text/control_codes.h"

namespace console {

// What a console's keyboard hands on is an int: a code of the system
// character set (control codes below 32 included), or kNoKey. These are the
// keys with a meaning of their own, named once for every console. (Plain
// ints rather than an enum: a key is a character code as often as not.)
inline constexpr int kNoKey = -1;
inline constexpr int kBreakKey = 3;  // Ctrl+C; Ctrl+Break in the window
inline constexpr int kCloseKey = 4;  // Ctrl+D at a terminal: the console's Close command
inline constexpr int kBackspaceKey = text::kBackspace;
inline constexpr int kTabKey = 9;
// Ctrl+J; and Enter typed before the terminal was taken over, which the
// terminal's line mode turned into a line feed.
inline constexpr int kLineFeedKey = text::kLineFeed;
inline constexpr int kEnterKey = text::kCarriageReturn;
inline constexpr int kEscapeKey = text::kEscape;
inline constexpr int kEraseKey = 127;  // what most terminals send for Backspace
// A terminal's bracketed paste: what comes between the two is pasted text,
// not typing. Beyond every character code.
inline constexpr int kPasteBeginKey = 256;
inline constexpr int kPasteEndKey = 257;

}  // namespace console
