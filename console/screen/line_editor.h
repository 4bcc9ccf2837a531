#pragma once

#include "console/console.h"

namespace console {

/// The line editing of a typed line, fed one key at a time: Backspace takes
/// back the last kept character, other codes below 32 are ignored, and keys
/// past the capacity are dropped. It keeps the line in the caller's buffer.
class LineEditor {
 public:
  enum class Effect { kNone, kAppended, kErased };

  LineEditor(Char* line, int capacity) : line_(line), capacity_(capacity) {}

  Effect Feed(Char key);

  /// Ends the line as READBUF hands it over: CR LF after the kept
  /// characters, in the two places the buffer has past the capacity.
  /// Returns the count, line end included.
  int Finish() { return HandOver(line_, size_); }

  /// Ends a line of `size` kept characters as READBUF hands it over.
  static int HandOver(Char* line, int size);

  int size() const { return size_; }
  Char last() const { return line_[size_ - 1]; }

 private:
  Char* line_;
  int capacity_;
  int size_ = 0;
};

}  // namespace console
