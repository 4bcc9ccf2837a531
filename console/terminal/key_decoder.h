#pragma once

#include <cstdint>

#include "text/utf8.h"

#include "console/screen/keys.h"

namespace console {

/// Turns the bytes a terminal sends into keys: characters of the system set
/// (Windows-1252) and the control codes below 32, and the bracketed-paste
/// markers as kPasteBeginKey and kPasteEndKey. Other escape sequences
/// (cursor and function keys, mouse reports, replies) are consumed whole and
/// give no key; so are broken UTF-8 and characters the set lacks. A
/// sequence or character that has begun waits for the rest however long it
/// pauses, as a slow link may split anything; only a lone ESC can be a key
/// of its own, the Escape key, which Settle() makes it once the terminal
/// has gone quiet.
class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  /// Feeds one byte; returns the key it completes, or kNoKey.
  int Feed(std::uint8_t byte);

  /// True after an ESC with nothing behind it yet.
  bool LoneEscape() const { return state_ == State::kAfterEscape; }

  /// Takes a lone ESC as the Escape key.
  int Settle();

 private:
  enum class State {
    kGround,
    kAfterEscape,  // after ESC
    kCsi,          // ESC [ ... final
    kMouse,        // ESC [ M and three raw bytes
    kSs3,          // ESC O and one byte
    kString,       // ESC ] P X ^ _ ... BEL or ESC backslash
    kStringEscape,
    kUtf8,
  };

  // The states that take more than a line.
  int Ground(std::uint8_t byte);
  int AfterEscape(std::uint8_t byte);
  int Csi(std::uint8_t byte);
  int Utf8(std::uint8_t byte);

  bool utf8_;
  State state_ = State::kGround;
  int length_ = 0;     // bytes of the escape sequence so far
  int remaining_ = 0;  // mouse bytes still to come
  int parameter_ = 0;  // the CSI sequence's first parameter so far
  text::Utf8Decoder character_;
};

}  // namespace console
