#include "channel/read.h"

#include "channel/convert_number.h"

namespace channel {

namespace {
// Characters of an item beyond this many are dropped, not converted.
constexpr int kItemLength = 32;
}  // namespace

std::int32_t ReadNumber(TextChannel& channel) {
  if (INOUTRES != 0) return 0;

  Peeked next = Peek(channel);
  while (next.code != kEndOfInput && next.code <= kBlank) {
    ++channel.position;
    next = Peek(channel);
  }

  Char item[kItemLength];
  int stored = 0;
  while (next.code > kBlank) {
    ++channel.position;
    if (stored < kItemLength) item[stored++] = next.code;
    next = Peek(channel);
  }
  if (stored == 0) return 0;

  const Conversion conversion = ConvertNumber(item, stored);
  if (!conversion.ok || conversion.leftover != 0) {
    INOUTRES = 106;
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

void SkipLine(TextChannel& channel) {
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
