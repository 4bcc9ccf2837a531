#pragma once

#include <cstdint>

#include "text/control_codes.h"

namespace text {

/// The Unicode character a code of the system character set (Windows-1252)
/// stands for; U+FFFD for the codes that set leaves undefined and for the
/// control codes, which have no character to show.
char32_t UnicodeOf(Char code);

/// The code of a Unicode character in the system set, or -1 when the set
/// lacks it. Control characters have no code here.
int CodeOf(char32_t character);

/// The key a typed or pasted character makes: a control code (DEL among
/// them) as it is, any other character its code in the system set, or -1
/// when the set lacks it. So the window and the page take the characters
/// a script can send.
int KeyOfCharacter(char32_t character);

/// Appends `character` as UTF-8 to `out`; returns the bytes written (1 to 4).
int EncodeUtf8(char32_t character, char* out);

}  // namespace text
