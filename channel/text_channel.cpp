#include "channel/text_channel.h"

namespace channel {

TextChannel INPUT;
TextChannel OUTPUT;
std::uint16_t INOUTRES = 0;

Peeked Peek(TextChannel& channel) {
  if (channel.BUFPOS >= channel.BUFEND) {
    const std::uint16_t result = channel.INOUTFUNC(channel);
    if (result != 0) INOUTRES = result;
    if (channel.BUFPOS >= channel.BUFEND) return {kEndOfInput, true};
  }
  return {channel.buffer[channel.BUFPOS], false};
}

void Put(TextChannel& channel, Char character) {
  channel.buffer[channel.BUFPOS++] = character;
  if (channel.BUFPOS == channel.BUFSIZE) {
    const std::uint16_t result = channel.INOUTFUNC(channel);
    if (result != 0) INOUTRES = result;
  }
}

}  // namespace channel
