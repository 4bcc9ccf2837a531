#pragma once

#include <cstdint>
#include <string_view>

#include "channel/text_channel.h"

namespace channel {

/// Writes `text` (at most 255 characters), right-aligned in `width` columns;
/// a width at or below its length adds nothing and the text is never cut.
void WriteText(TextChannel& channel, std::string_view text, std::int16_t width);

/// Writes `value` in decimal, right-aligned in `width` columns.
void WriteNumber(TextChannel& channel, std::int32_t value, std::int16_t width);

/// Writes a line end (CR LF) and flushes.
void EndLine(TextChannel& channel);

/// Drains the output channel, unless an error is pending.
void FlushOutput(TextChannel& channel);

}  // namespace channel
