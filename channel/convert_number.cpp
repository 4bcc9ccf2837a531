/*
 * Converts a typed entry in one pass: sign, base, digits, then the sign applied. The first
 * character that is no digit ends the pass without failing; it and the rest are counted as left
 * over, so "12a" gives 12 and 1.
 */
#include "channel/convert_number.h"

namespace channel {

namespace {

int HexDigit(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr Conversion kFailed{false, 0, 0};

}  // namespace

Conversion ConvertNumber(const Char* text, int length) {
  int i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    if (++i == length) return kFailed;
  }

  // Unsigned arithmetic throughout: the sign is applied as two's complement.
  std::uint32_t accumulator = 0;
  if (text[i] == '$') {
    if (++i == length) return kFailed;
    for (int digit; i < length && (digit = HexDigit(text[i])) >= 0; ++i) {
      // A digit in the top four bits would be lost by the next step. Leading zeros never get
      // there, so they are free.
      if ((accumulator & 0xF0000000u) != 0) return kFailed;
      accumulator = accumulator * 16 + static_cast<std::uint32_t>(digit);
    }
  } else {
    // Nine digits cannot pass 2147483647; only further ones are checked.
    const int unchecked = i + 9 < length ? i + 9 : length;
    for (; i < unchecked && text[i] >= '0' && text[i] <= '9'; ++i) {
      accumulator = accumulator * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
      const std::uint64_t next = std::uint64_t{accumulator} * 10 + static_cast<std::uint32_t>(text[i] - '0');
      // Tested before the sign is applied, so -2147483648 fails in decimal, while $80000000 gives
      // that value.
      if (next > 2147483647u) return kFailed;
      accumulator = static_cast<std::uint32_t>(next);
    }
  }

  if (negative) accumulator = 0u - accumulator;
  return {true, static_cast<std::int32_t>(accumulator), length - i};
}

}  // namespace channel
