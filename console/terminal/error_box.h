#pragma once

namespace console {

/// Room for the box around the longest report.
inline constexpr int kErrorBoxBytes = 2048;

/// The error box drawn as terminal lines, each ending CR LF: a frame with
/// the caption "Error", a stop sign, the report text and an OK button.
/// Returns the count of bytes written to `out`.
int DrawErrorBox(const char* text, bool utf8, char (&out)[kErrorBoxBytes]);

}  // namespace console
