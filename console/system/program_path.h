#pragma once

namespace console {

/// The longest WINDOWTITLE, in characters.
inline constexpr int kTitleLength = 79;

/// The running program file's full path, cut to kTitleLength characters.
void ProgramPath(char (&path)[kTitleLength + 1]);

}  // namespace console
