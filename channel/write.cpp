#include "channel/write.h"

#include <cstddef>

namespace channel {

namespace {

inline void PutPadded(TextChannel& channel, const Char* text, int length,
               std::int16_t width) {
  for (int blanks = width - length; blanks > 0; --blanks) Put(channel, kBlank);
  PutText(channel, text, length);
}

// "00" to "99": the digits of a number two at a time.
constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

}  // namespace

void WriteText(TextChannel& channel, std::string_view text, std::int16_t width) {
  if (INOUTRES != 0) return;
  PutPadded(channel, reinterpret_cast<const Char*>(text.data()),
            static_cast<int>(text.size()), width);
}

void WriteNumber(TextChannel& channel, std::int32_t value, std::int16_t width) {
  if (INOUTRES != 0) return;
  // The magnitude in unsigned arithmetic, so the most negative value works.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  Char digits[11];
  int start = sizeof digits;
  while (magnitude >= 100) {
    const std::size_t pair = std::size_t{2} * (magnitude % 100);
    magnitude /= 100;
    digits[--start] = static_cast<Char>(kPairs[pair + 1]);
    digits[--start] = static_cast<Char>(kPairs[pair]);
  }
  if (magnitude >= 10) {
    const std::size_t pair = std::size_t{2} * magnitude;
    digits[--start] = static_cast<Char>(kPairs[pair + 1]);
    digits[--start] = static_cast<Char>(kPairs[pair]);
  } else {
    digits[--start] = static_cast<Char>('0' + magnitude);
  }
  if (value < 0) digits[--start] = '-';
  PutPadded(channel, digits + start, static_cast<int>(sizeof digits) - start, width);
}

void EndLine(TextChannel& channel) {
  if (INOUTRES != 0) return;
  Put(channel, kCarriageReturn);
  Put(channel, kLineFeed);
  FlushOutput(channel);
}

void FlushOutput(TextChannel& channel) {
  if (INOUTRES != 0) return;
  Drain(channel);
}

}  // namespace channel
