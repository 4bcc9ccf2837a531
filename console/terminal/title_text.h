#pragma once

#include <span>

#include "console/screen/screen_session.h"

namespace console {

/// A shown title made safe for the terminal: no longer than the title itself.
using CleanTitleText = std::span<char, ScreenSession::kShownTitleLength + 1>;

/// Makes `text`, a shown title, safe inside a terminal's title sequence:
/// every control code, and every byte that is not part of a well-formed
/// character, becomes "?".
void CleanTitle(const char* text, bool utf8, CleanTitleText out);

}  // namespace console
