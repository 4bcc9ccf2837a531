#include "channel/text_channel.h"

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
  channel.console->WriteBuf(channel.buffer, channel.position);
  channel.position = 0;
  channel.console->ProcessEvents();
}

Peeked Peek(TextChannel& channel) {
  if (channel.position >= channel.end) {
    Refill(channel);
    if (channel.position >= channel.end) return {kEndOfInput, true};
  }
  return {channel.buffer[channel.position], false};
}

void Put(TextChannel& channel, Char character) {
  channel.buffer[channel.position++] = character;
  if (channel.position == kBufferSize) Drain(channel);
}

}  // namespace channel
