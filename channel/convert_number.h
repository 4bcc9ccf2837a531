#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "channel/text_channel.h"

namespace channel {

struct Conversion {
  bool ok;
  std::int32_t value;
  int leftover;  // characters after the last digit of the chosen base
};

/// Converts an entry of `length` >= 1 characters: an optional sign, then
/// decimal digits worth at most 2147483647, or "$" and at most eight
/// significant hexadecimal digits read as a signed 32-bit value.
Conversion ConvertNumber(const Char* text, int length);

/// A decimal entry of one to seven digits after an optional sign, as most
/// entries are, converted eight characters at a time.
struct ShortDecimal {
  int length;  // of the item; 0 when the item is of another kind
  std::int32_t value;
};

/// The short decimal entry at `item`, ended by a code of 32 or below before
/// `end`. Reads eight characters after the sign, so it only looks when
/// `readable` characters from `item` on may be read.
inline ShortDecimal ConvertShortDecimal(const Char* item, const Char* end, int readable) {
  if constexpr (std::endian::native != std::endian::little) return {0, 0};
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const int sign = item[0] == '-' || item[0] == '+' ? 1 : 0;
  if (readable < sign + 8) return {0, 0};
  std::uint64_t word;
  std::memcpy(&word, item + sign, sizeof word);
  // The top bit of each byte that is not a digit; a carry or borrow only
  // starts at such a byte and runs upwards, so the lowest flag is a true one.
  const std::uint64_t flags = ((word - '0' * kOnes) | (word + (0x7F - '9') * kOnes) | word) & 0x80 * kOnes;
  if (flags == 0) return {0, 0};
  const int digits = std::countr_zero(flags) / 8;
  const Char* const after = item + sign + digits;
  if (digits == 0 || after >= end || *after > kBlank) return {0, 0};
  // The digits moved to the top as values, behind leading zeros, then
  // combined in pairs, fours and the eight.
  std::uint64_t value = (word & 0x0F * kOnes) << (8 * (8 - digits));
  value = value * 10 + (value >> 8);
  value = ((value & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
           ((value >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >> 32;
  const auto magnitude = static_cast<std::int32_t>(value);
  return {sign + digits, item[0] == '-' ? -magnitude : magnitude};
}

}  // namespace channel
