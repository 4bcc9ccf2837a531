#pragma once

namespace console {

/// Room for the box around the longest report.
inline constexpr int kErrorBoxBytes = 2048;

/// The narrowest terminal the box is laid out for.
inline constexpr int kErrorBoxMinColumns = 24;

/// The error box drawn as terminal lines, each ending CR LF: a frame with
/// the caption "Error", a stop sign, the report text and an OK button, no
/// wider than `columns` (at most 80, at least kErrorBoxMinColumns): the
/// text wraps at blanks where it must. Returns the count of bytes written.
int DrawErrorBox(const char* text, bool utf8, int columns, char (&out)[kErrorBoxBytes]);

}  // namespace console
