#pragma once

#include <cstdint>

#include "console/console.h"

namespace channel {

using console::Char;

inline constexpr std::uint16_t kBufferSize = 128;

/// The code a reader yields at end of input.
inline constexpr Char kEndOfInput = 26;

inline constexpr Char kCarriageReturn = 13;
inline constexpr Char kLineFeed = 10;
inline constexpr Char kBlank = 32;

enum class Mode : std::uint16_t { kClosed, kInput, kOutput };

struct TextChannel;

/// Refills (reading) or drains (writing) a channel's buffer; 0 or an error.
using ChannelFunction = std::uint16_t (*)(TextChannel&);

/// A line-buffered text channel over the console.
struct TextChannel {
  Mode MODE = Mode::kClosed;
  std::uint16_t BUFSIZE = kBufferSize;
  std::uint16_t BUFPOS = 0;  // reading: next to take; writing: count held
  std::uint16_t BUFEND = 0;  // reading: count of valid characters
  Char buffer[kBufferSize] = {};
  ChannelFunction INOUTFUNC = nullptr;
  ChannelFunction FLUSHFUNC = nullptr;
};

extern TextChannel INPUT;
extern TextChannel OUTPUT;

/// The pending input/output error shared by both channels; 0 when none.
extern std::uint16_t INOUTRES;

/// Result of looking at the next input character without taking it.
struct Peeked {
  Char code;
  bool end_of_input;
};

/// The next character of `channel`, refilling it when it has run out.
Peeked Peek(TextChannel& channel);

/// Stores one character for output, draining the buffer when it is full.
void Put(TextChannel& channel, Char character);

}  // namespace channel
