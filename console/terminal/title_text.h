#pragma once

namespace console {

/// Makes `text` safe inside a terminal's title sequence: every control code,
/// and every byte that is not part of a well-formed character, becomes "?".
/// `out` holds at least as many bytes as `text`, plus its terminator.
void CleanTitle(const char* text, bool utf8, char* out);

}  // namespace console
