#include "channel/write.h"

namespace channel {

namespace {

void PutPadded(TextChannel& channel, const Char* text, int length,
               std::int16_t width) {
  for (int blanks = width - length; blanks > 0; --blanks) Put(channel, kBlank);
  for (int i = 0; i < length; ++i) Put(channel, text[i]);
}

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
  do {
    digits[--start] = static_cast<Char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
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
