#pragma once

#include <cstdint>

#include "console/console.h"
#include "text/byte_runs.h"
#include "text/control_codes.h"

namespace channel {

using text::Char;
using text::kBlank;
using text::kCarriageReturn;
using text::kLineFeed;

inline constexpr std::uint16_t kBufferSize = console::kChannelBufferSize;

/// The code ReadNumber records for an entry that is not a number.
inline constexpr std::uint16_t kInvalidNumber = 106;

/// The code a reader yields at end of input.
inline constexpr Char kEndOfInput = 26;

/// A line-buffered text channel over the console.
struct TextChannel {
  Char buffer[kBufferSize] = {};
  std::uint16_t position = 0;  // reading: next to take; writing: count held
  std::uint16_t end = 0;       // reading: count of valid characters
  console::Console* console = nullptr;
};

extern TextChannel INPUT;
extern TextChannel OUTPUT;

/// The pending input/output error shared by both channels; 0 when none.
/// The console's refill and drain never fail, so only the readers set it.
extern std::uint16_t INOUTRES;

/// Opens `channel` over `console`, empty: INPUT reads typed lines from it,
/// OUTPUT shows what it holds there.
void Bind(TextChannel& channel, console::Console& console);

/// Reading: replaces the buffer with the next typed line (READBUF).
void Refill(TextChannel& channel);

/// Writing: shows what is held (WRITEBUF), then lets the console process
/// its events; nothing happens when nothing is held.
void Drain(TextChannel& channel);

/// Result of looking at the next input character without taking it.
struct Peeked {
  Char code;
  bool end_of_input;
};

/// Peek's way when the buffer has run out: refill, then look.
Peeked PeekAfterRefill(TextChannel& channel);

/// The next character of `channel`, refilling it when it has run out.
inline Peeked Peek(TextChannel& channel) {
  if (channel.position >= channel.end) [[unlikely]]
    return PeekAfterRefill(channel);
  return {channel.buffer[channel.position], false};
}

/// Stores one character for output, draining the buffer when it is full.
inline void Put(TextChannel& channel, Char character) {
  const std::uint16_t position = channel.position;
  channel.buffer[position] = character;
  channel.position = static_cast<std::uint16_t>(position + 1);
  if (position + 1 == kBufferSize) [[unlikely]]
    Drain(channel);
}

/// PutText's way when the text does not fit in what is left of the buffer.
void PutTextAcrossDrains(TextChannel& channel, const Char* text, int length);

/// Texts of 4 to 16 characters, as prompts are, go into the buffer as one
/// store of 16 characters, so that the drain that reads them next finds
/// them in one store rather than waiting for several to land.
inline constexpr int kBlockText = 16;

/// Stores the `length` (4 to 16) characters of `text` and as many more of
/// no meaning as make 16, in one store; reads nothing past the text.
inline void StoreTextBlock(Char* to, const Char* text, int length) {
  std::uint64_t low = 0, high = 0;
  if (length >= 8) {
    low = text::Load<std::uint64_t>(text);
    high = text::Load<std::uint64_t>(text + length - 8);
    high = length == 8 ? 0 : high >> (8 * (16 - length));
  } else {
    const auto head = text::Load<std::uint32_t>(text);
    const auto tail = text::Load<std::uint32_t>(text + length - 4);
    low = head | std::uint64_t{tail} << (8 * (length - 4));
  }
  text::TwoWords block = {low, high};
#if defined(__SSE2__)
  // A text known when compiling would otherwise go out as two stores of
  // its halves, and the drain's read of the block would wait for both.
  asm("" : "+x"(block));
#endif
  text::Store(to, block);
}

/// Stores `length` characters for output, in blocks, draining the buffer
/// each time it is full: the same drains as a Put of each.
inline void PutText(TextChannel& channel, const Char* text, int length) {
  const int position = channel.position;
  // A block that ends before the buffer's last character cannot fill the
  // buffer, so a text whose length is known when compiling needs only one
  // test, of the position.
  if (length >= 4 && length <= kBlockText && position < kBufferSize - kBlockText) [[likely]] {
    StoreTextBlock(channel.buffer + position, text, length);
  } else if (length < kBufferSize - position) {
    text::CopyChars(channel.buffer + position, text, length);
  } else {
    PutTextAcrossDrains(channel, text, length);
    return;
  }
  channel.position = static_cast<std::uint16_t>(position + length);
}

/// Stores the `length` (at most 8) characters of `word`, the first in its
/// lowest byte: as one store of the word where the buffer has room past
/// them, so that the drain that reads them next finds them in one store.
inline void PutWord(TextChannel& channel, std::uint64_t word, int length) {
  const int position = channel.position;
  if (position + 8 < kBufferSize) [[likely]] {
    text::Store(channel.buffer + position, word);
    channel.position = static_cast<std::uint16_t>(position + length);
    return;
  }
  Char text[8];
  for (int i = 0; i < length; ++i) text[i] = static_cast<Char>(word >> (8 * i));
  PutText(channel, text, length);
}

}  // namespace channel
