/*
 * Connects the text channels to a console through function pointers: a refill reads into INPUT's
 * buffer, a drain writes out what OUTPUT holds.
 */
#include "channel/console_binding.h"

namespace channel {

namespace {

// Shared by both channels: binding either one moves both to that console.
console::Console* bound = nullptr;

std::uint16_t ConsoleRefill(TextChannel& channel) {
  const int count = bound->ReadBuf(channel.buffer, channel.BUFSIZE);
  channel.BUFEND = static_cast<std::uint16_t>(count);
  channel.BUFPOS = 0;
  return 0;
}

std::uint16_t ConsoleDrain(TextChannel& channel) {
  // With nothing held, the console is not called at all, not even for its events.
  if (channel.BUFPOS > 0) {
    bound->WriteBuf(channel.buffer, channel.BUFPOS);
    channel.BUFPOS = 0;
    bound->ProcessEvents();
  }
  return 0;
}

void Open(TextChannel& channel, Mode mode, ChannelFunction inout,
          ChannelFunction flush) {
  channel.MODE = mode;
  channel.BUFSIZE = kBufferSize;
  channel.BUFPOS = 0;
  channel.BUFEND = 0;
  channel.INOUTFUNC = inout;
  channel.FLUSHFUNC = flush;
}

}  // namespace

void BindInput(console::Console& console) {
  bound = &console;
  Open(INPUT, Mode::kInput, ConsoleRefill, nullptr);
}

void BindOutput(console::Console& console) {
  bound = &console;
  Open(OUTPUT, Mode::kOutput, ConsoleDrain, ConsoleDrain);
}

}  // namespace channel
