#pragma once

// The terminal's few control sequences of the console's own.
namespace console {

// The terminal's own title is pushed at the start and popped at the end.
inline constexpr const char* kSaveTitle = "\x1b[22;0t";
inline constexpr const char* kRestoreTitle = "\x1b[23;0t";

// While the console holds the terminal, a paste comes between markers.
inline constexpr const char* kBracketedPasteOn = "\x1b[?2004h";
inline constexpr const char* kBracketedPasteOff = "\x1b[?2004l";

}  // namespace console
