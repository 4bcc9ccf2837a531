/*
 * Moves characters between the channels' buffers and the console: a refill replaces the buffer
 * with one typed line, a drain shows what is held and empties it.
 */
#include "channel/text_channel.h"

#include <algorithm>

namespace channel {

TextChannel INPUT;
TextChannel OUTPUT;
std::uint16_t INOUTRES = 0;

void Bind(TextChannel& channel, console::Console& console) {
  channel.position = 0;
  channel.end = 0;
  channel.console = &console;
}

void Refill(TextChannel& channel) {
  channel.end = static_cast<std::uint16_t>(channel.console->ReadBuf(channel.buffer, kBufferSize));
  channel.position = 0;
}

void Drain(TextChannel& channel) {
  if (channel.position == 0) return;
  console::Console& console = *channel.console;
  console.WriteBuf(channel.buffer, channel.position);
  // Emptied before the events run, as those may stop the program and not return here.
  channel.position = 0;
  console.ProcessEvents();
}

Peeked PeekAfterRefill(TextChannel& channel) {
  Refill(channel);
  if (channel.position >= channel.end) return {kEndOfInput, true};
  return {channel.buffer[channel.position], false};
}

void PutTextAcrossDrains(TextChannel& channel, const Char* text, int length) {
  while (length > 0) {
    const int position = channel.position;
    const int count = std::min(length, kBufferSize - position);
    text::CopyChars(channel.buffer + position, text, count);
    channel.position = static_cast<std::uint16_t>(position + count);
    text += count;
    length -= count;
    // Draining at exactly full keeps position below kBufferSize, so Put can store before it tests.
    // With 120 held, 20 more go in as 8, a drain, then 12.
    if (channel.position == kBufferSize) Drain(channel);
  }
}

}  // namespace channel
