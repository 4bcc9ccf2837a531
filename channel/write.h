#pragma once

#include <cstdint>
#include <string_view>

#include "channel/text_channel.h"

namespace channel {

/// The blanks that right-align `length` characters in `width` columns.
inline void PutPadding(TextChannel& channel, int length, std::int16_t width) {
  for (int blanks = width - length; blanks > 0; --blanks) Put(channel, kBlank);
}

/// Writes `text` (at most 255 characters), right-aligned in `width` columns;
/// a width at or below its length adds nothing and the text is never cut.
/// Inline, so that a text known when compiling goes in as one store
/// whatever the compiler's link-time inlining does.
inline void WriteText(TextChannel& channel, std::string_view text, std::int16_t width) {
  if (INOUTRES != 0) return;
  const int length = static_cast<int>(text.size());
  PutPadding(channel, length, width);
  PutText(channel, reinterpret_cast<const Char*>(text.data()), length);
}

/// Writes `value` in decimal, right-aligned in `width` columns.
void WriteNumber(TextChannel& channel, std::int32_t value, std::int16_t width);

/// Writes a line end (CR LF) and flushes.
void EndLine(TextChannel& channel);

/// Drains the output channel, unless an error is pending.
void FlushOutput(TextChannel& channel);

}  // namespace channel
