#include "channel/read.h"

#include <algorithm>

#include "channel/convert_number.h"
#include "text/byte_runs.h"

namespace channel {

namespace {

// Characters of an item beyond this many are dropped, not converted.
constexpr int kItemLength = 32;

// An item that runs on past a refill: its first characters are collected.
[[gnu::noinline]] Conversion TakeItemAcrossRefills(TextChannel& channel, const Char* item, int length) {
  Char collected[kItemLength];
  int stored = std::min(length, kItemLength);
  text::CopyChars(collected, item, stored);
  for (Peeked next = Peek(channel); next.code > kBlank; next = Peek(channel)) {
    ++channel.position;
    if (stored < kItemLength) collected[stored++] = next.code;
  }
  return ConvertNumber(collected, stored);
}

// The item at the channel's position, taken and converted. A refilled line
// always ends with CR LF, so the item ends inside the buffer and is
// converted where it lies; only a console that broke that contract sends
// it across a refill.
Conversion TakeItem(TextChannel& channel) {
  const Char* const item = channel.buffer + channel.position;
  const Char* const end = channel.buffer + channel.end;
  const Char* after = item;
  while (after < end && kBlank < *after) ++after;
  const int length = static_cast<int>(after - item);
  channel.position = static_cast<std::uint16_t>(channel.position + length);
  if (after < end) return ConvertNumber(item, std::min(length, kItemLength));
  return TakeItemAcrossRefills(channel, item, length);
}

}  // namespace

std::int32_t ReadNumberAcrossLines(TextChannel& channel) {
  if (INOUTRES != 0) return 0;

  Peeked next = Peek(channel);
  while (next.code != kEndOfInput && next.code <= kBlank) {
    ++channel.position;
    next = Peek(channel);
  }
  if (next.code <= kBlank) return 0;  // no item: the end of input, or a code 26

  const Conversion conversion = TakeItem(channel);
  if (!conversion.ok || conversion.leftover != 0) {
    INOUTRES = kInvalidNumber;
    return 0;
  }
  return conversion.value;
}

Char ReadCharacter(TextChannel& channel) {
  if (INOUTRES != 0) return kEndOfInput;
  const Peeked next = Peek(channel);
  if (next.end_of_input) return kEndOfInput;
  ++channel.position;
  return next.code;
}

void SkipRestOfLine(TextChannel& channel) {
  if (INOUTRES != 0) return;
  for (;;) {
    const Peeked next = Peek(channel);
    if (next.code == kEndOfInput) break;
    ++channel.position;
    if (next.code == kCarriageReturn) {
      if (Peek(channel).code == kLineFeed) ++channel.position;
      break;
    }
  }
  // The channel's flush comes last; an input channel has none to run.
}

}  // namespace channel
