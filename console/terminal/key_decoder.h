#pragma once

#include <cstdint>

#include "console/text/utf8.h"

#include "console/screen/keys.h"

namespace console {

/// Turns the bytes a terminal sends into keys: characters of the system set
/// (Windows-1252) and the control codes below 32, and the bracketed-paste
/// markers as kPasteBeginKey and kPasteEndKey. Other escape sequences
/// (cursor and function keys, mouse reports, replies) are consumed whole and
/// give no key; so are broken UTF-8 and characters the set lacks. A
/// sequence that stops half-way is settled by Settle() once the
/// terminal has gone quiet: a lone ESC is then the Escape key.
class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  /// Feeds one byte; returns the key it completes, or kNoKey.
  int Feed(std::uint8_t byte);

  /// True while a sequence has begun and not ended.
  bool Pending() const { return state_ != State::kGround; }

  /// Ends the sequence in progress; returns the Escape key for a lone ESC.
  int Settle();

 private:
  enum class State {
    kGround,
    kEscape,  // after ESC
    kCsi,     // ESC [ ... final
    kMouse,   // ESC [ M and three raw bytes
    kSs3,     // ESC O and one byte
    kString,  // ESC ] P X ^ _ ... BEL or ESC backslash
    kStringEscape,
    kUtf8,
  };

  int Ground(std::uint8_t byte);

  bool utf8_;
  State state_ = State::kGround;
  int length_ = 0;     // bytes of the escape sequence so far
  int remaining_ = 0;  // mouse bytes still to come
  int parameter_ = 0;  // the CSI sequence's first parameter so far
  Utf8Decoder character_;
};

}  // namespace console
