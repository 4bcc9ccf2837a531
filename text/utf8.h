#pragma once

#include <cstdint>

namespace text {

/// UTF-8 taken a byte at a time, for bytes from 0x80 up: only well-formed
/// characters come out, never an overlong form, a surrogate or a value past
/// U+10FFFF.
class Utf8Decoder {
 public:
  enum class Step {
    kMore,       // a character has begun or goes on
    kCharacter,  // character() is complete
    kMalformed,  // no character: what came so far goes
  };

  Step Feed(std::uint8_t byte);
  char32_t character() const { return character_; }
  /// Whether a character has begun and not ended.
  bool pending() const { return remaining_ > 0; }

 private:
  int remaining_ = 0;  // continuation bytes still to come
  char32_t character_ = 0;
  char32_t minimum_ = 0;  // the least value of that many bytes
};

}  // namespace text
