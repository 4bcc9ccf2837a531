#pragma once

#include <cstddef>

#include "console/console.h"

namespace console {

/// A paste's characters, in memory from the C library that is given back
/// once they are used: calc16 links nothing of the C++ runtime's allocation
/// and its exception support, whose start-up work every start would pay.
/// When memory runs out, a call says so instead of ending the program.
class PasteBuffer {
 public:
  PasteBuffer() = default;
  ~PasteBuffer();
  PasteBuffer(const PasteBuffer&) = delete;
  PasteBuffer& operator=(const PasteBuffer&) = delete;

  std::size_t size() const { return size_; }
  Char operator[](std::size_t index) const { return chars_[index]; }

  /// Appends one character; false when there is no memory for it.
  bool Append(Char character);
  /// Appends `other`'s characters and empties it; into an empty buffer its
  /// memory moves over, so a paste is never held twice. False when there is
  /// no memory for them: then nothing is appended, and they go.
  bool Append(PasteBuffer& other);

  /// Drops the first `count` characters.
  void DropFront(std::size_t count);

  /// Empties it and gives its memory back.
  void Release();

 private:
  bool MakeRoom(std::size_t count);

  Char* chars_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace console
