#pragma once

#include <bit>
#include <cstdint>

#include "channel/text_channel.h"
#include "text/byte_runs.h"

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

/// Entries of at most seven digits, decimal or hexadecimal, as nearly all
/// are, are converted as one word of eight characters; the helpers work on
/// such a word, its first character in the lowest byte.
namespace short_entry {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;

/// A byte of ones for each of `chars` that is not a decimal digit.
inline std::uint64_t NotDecimal(text::Chars8 chars) { return text::As<std::uint64_t>(chars - Char{'0'} > Char{9}); }

/// A byte of ones for each of `chars` that is not a hexadecimal digit.
inline std::uint64_t NotHexadecimal(text::Chars8 chars) {
  const auto lower = chars | Char{0x20};  // the letters of either case
  return text::As<std::uint64_t>((chars - Char{'0'} > Char{9}) & (lower - Char{'a'} > Char{5}));
}

/// The leading `count` (1 to 7) digits' values moved to the top, behind
/// leading zeros, so that every count combines the same way.
constexpr std::uint64_t AtTop(std::uint64_t values, int count) { return values << (8 * (8 - count)); }

/// The value of the leading `count` decimal digits of `word`: combined in
/// pairs, fours and the eight.
constexpr std::uint32_t DecimalValue(std::uint64_t word, int count) {
  std::uint64_t v = AtTop(word & 0x0F * kOnes, count);
  v = v * 10 + (v >> 8);
  return static_cast<std::uint32_t>(((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
                                     ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
                                    32);
}

/// The value of the leading `count` hexadecimal digits of `word`.
constexpr std::uint32_t HexadecimalValue(std::uint64_t word, int count) {
  const std::uint64_t letters = (word & 0x40 * kOnes) >> 6;  // digits have bit 6 clear
  std::uint64_t v = AtTop((word & 0x0F * kOnes) + letters * 9, count);
  v = (v << 4) + (v >> 8);
  return static_cast<std::uint32_t>(((v & 0x000000FF000000FFu) * ((1ull << 8) + (1ull << 56)) +
                                     ((v >> 16) & 0x000000FF000000FFu) * (1 + (1ull << 48))) >>
                                    32);
}

}  // namespace short_entry

/// A short entry converted, or not.
struct ShortEntry {
  int length;  // of the item; 0 when the item is of another kind
  std::int32_t value;
};

/// The entry at `item` when it is an optional sign, an optional "$" and
/// digits of the base, seven characters at most, ended by a code of 32 or
/// below before `end`. Reads the eight characters from `item` on, so it
/// only looks when `readable` characters may be read there.
inline ShortEntry ConvertShortEntry(const Char* item, const Char* end, int readable) {
  using namespace short_entry;
  if (readable < 8) return {0, 0};
  // The same eight characters as a word and as a vector, each loaded as it
  // is used, so that neither waits for a move into the other's registers.
  const auto word = text::Load<std::uint64_t>(item);
  const auto chars = text::Load<text::Chars8>(item);
  const auto first = static_cast<Char>(word);
  const int sign = first == '-' || first == '+' ? 1 : 0;
  const bool hexadecimal = static_cast<Char>(word >> (8 * sign)) == '$';
  const int prefix = sign + (hexadecimal ? 1 : 0);
  // The digits, zeros shifted in behind the word; the item must end in it.
  const std::uint64_t digits = word >> (8 * prefix);
  // Past the word every character counts as a digit, so an item that fills
  // it is too long.
  const std::uint64_t not_digits = (hexadecimal ? NotHexadecimal(chars) : NotDecimal(chars)) >> (8 * prefix);
  const int count = std::countr_zero(not_digits) / 8;
  const int length = prefix + count;
  if (count == 0 || length >= 8 || item + length >= end || static_cast<Char>(word >> (8 * length)) > kBlank) {
    return {0, 0};
  }
  const auto magnitude =
      static_cast<std::int32_t>(hexadecimal ? HexadecimalValue(digits, count) : DecimalValue(digits, count));
  // The sign applied without a branch: it is as likely one way as the other.
  const std::int32_t negative = first == '-' ? 1 : 0;
  return {length, (magnitude ^ -negative) + negative};
}

}  // namespace channel
