#include "channel/write.h"

namespace channel {

namespace {

void PutPadded(TextChannel& channel, const Char* text, int length, std::int16_t width) {
  PutPadding(channel, length, width);
  PutText(channel, text, length);
}

// The five decimal digits of `low` (below 100000) as values, the first in
// the lowest byte, leading zeros included. low / 10000 and low / 100 as
// fixed-point numbers: each fraction gives the next digit each time it is
// multiplied by ten, the first three digits from the one and the last two
// from the other, side by side.
std::uint64_t FiveDigits(std::uint32_t low) {
  // 2^32 / 10^4 and 2^32 / 10^2, rounded up: exact below 100000.
  std::uint64_t high = std::uint64_t{low} * 429497;
  std::uint64_t tail = std::uint64_t{low} * 42949673;
  std::uint64_t digits = high >> 32;
  high = (high & 0xFFFFFFFFu) * 10;
  tail = (tail & 0xFFFFFFFFu) * 10;
  digits |= (high >> 32) << 8 | (tail >> 32) << 24;
  high = (high & 0xFFFFFFFFu) * 10;
  tail = (tail & 0xFFFFFFFFu) * 10;
  return digits | (high >> 32) << 16 | (tail >> 32) << 32;
}

}  // namespace

void WriteNumber(TextChannel& channel, std::int32_t value, std::int16_t width) {
  if (INOUTRES != 0) return;
  constexpr std::uint64_t kZeros = 0x3030303030303030u;
  // The magnitude in unsigned arithmetic, so the most negative value works;
  // the sign without a branch, as a result is as likely negative as not.
  const auto sign = static_cast<std::uint32_t>(value >> 31);  // all ones when negative
  const std::uint32_t magnitude = (static_cast<std::uint32_t>(value) ^ sign) - sign;
  const int negative = static_cast<int>(sign & 1);
  if (magnitude < 100000) {
    // Up to five digits and the sign: one word. The count of digits comes
    // from comparisons, early, not from the digits themselves.
    int shown = 1;
    for (const std::uint32_t power : {10u, 100u, 1000u, 10000u}) shown += magnitude >= power ? 1 : 0;
    const std::uint64_t digits = (FiveDigits(magnitude) + kZeros) >> (8 * (5 - shown));
    const int length = shown + negative;
    const std::uint64_t word = digits << (8 * negative) | (std::uint64_t{sign} & '-');
    PutPadding(channel, length, width);
    PutWord(channel, word, length);
    return;
  }
  // Six to ten digits, which no result of the dialogue has: digit by
  // digit, from the last, and the sign before them.
  Char text[11];
  int start = static_cast<int>(sizeof text);
  for (std::uint32_t rest = magnitude; rest != 0; rest /= 10) text[--start] = static_cast<Char>('0' + rest % 10);
  text[start - 1] = '-';
  start -= negative;
  PutPadded(channel, text + start, static_cast<int>(sizeof text) - start, width);
}

void EndLine(TextChannel& channel) {
  if (INOUTRES != 0) return;
  PutWord(channel, kCarriageReturn | kLineFeed << 8, 2);
  FlushOutput(channel);
}

void FlushOutput(TextChannel& channel) {
  if (INOUTRES != 0) return;
  Drain(channel);
}

}  // namespace channel
