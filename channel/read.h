#pragma once

#include <cstdint>

#include "channel/convert_number.h"
#include "channel/text_channel.h"
#include "text/byte_runs.h"

namespace channel {

/// ReadNumber's way from the channel's position on, whatever lies there.
std::int32_t ReadNumberAcrossLines(TextChannel& channel);

/// Reads one whole-number item, passing over blanks, control codes and line
/// ends before it. Yields 0 when there is no item; an item that is not an
/// accepted entry records 106 in INOUTRES and yields 0.
inline std::int32_t ReadNumber(TextChannel& channel) {
  if (INOUTRES != 0) return 0;
  // Most often the item is a short entry that begins a line yet to come.
  if (Peek(channel).end_of_input) return 0;  // no item
  const ShortEntry entry = ConvertShortEntry(channel.buffer + channel.position, channel.buffer + channel.end,
                                             kBufferSize - channel.position);
  if (entry.length == 0) return ReadNumberAcrossLines(channel);
  channel.position = static_cast<std::uint16_t>(channel.position + entry.length);
  return entry.value;
}

/// Takes the next character as it is; 26 at end of input.
Char ReadCharacter(TextChannel& channel);

/// SkipLine's way when more than the line end is left.
void SkipRestOfLine(TextChannel& channel);

/// Drops the rest of the current line, its line end included, refilling
/// when the line has not ended yet.
inline void SkipLine(TextChannel& channel) {
  // Most often all that is left of the line is its end.
  const int position = channel.position;
  if (INOUTRES == 0 && position + 2 == channel.end && text::IsLineEnd(channel.buffer + position)) {
    channel.position = channel.end;
    return;
  }
  SkipRestOfLine(channel);
}

}  // namespace channel
