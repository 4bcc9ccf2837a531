/*
 * Decodes UTF-8 bytewise: a lead byte sets the count of continuation bytes and the least value
 * allowed, then each continuation adds six bits.
 */
#include "text/utf8.h"

namespace text {

Utf8Decoder::Step Utf8Decoder::Feed(std::uint8_t byte) {
  if (remaining_ == 0) {
    if (byte >= 0xC2 && byte <= 0xDF) {
      remaining_ = 1, character_ = byte & 0x1F, minimum_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      remaining_ = 2, character_ = byte & 0x0F, minimum_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      remaining_ = 3, character_ = byte & 0x07, minimum_ = 0x10000;
    } else {
      return Step::kMalformed;  // a stray continuation byte or an invalid lead
    }
    return Step::kMore;
  }
  // The byte that breaks a sequence is used up here, not tried as a lead.
  if ((byte & 0xC0) != 0x80) {
    remaining_ = 0;
    return Step::kMalformed;
  }
  character_ = (character_ << 6) | (byte & 0x3F);
  if (--remaining_ > 0) return Step::kMore;
  // 0xE0 0x80 0x80 gives 0, below the minimum 0x800, so it is malformed.
  const bool well_formed =
      character_ >= minimum_ && (character_ < 0xD800 || character_ > 0xDFFF) && character_ <= 0x10FFFF;
  return well_formed ? Step::kCharacter : Step::kMalformed;
}

}  // namespace text
