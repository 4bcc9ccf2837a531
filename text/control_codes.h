#pragma once

#include <cstdint>

namespace text {

/// A character of the system character set, as the channels and the
/// consoles hold it.
using Char = std::uint8_t;

/// The character codes the channels and the consoles give a meaning to.
inline constexpr Char kBell = 7;
inline constexpr Char kBackspace = 8;
inline constexpr Char kLineFeed = 10;
inline constexpr Char kCarriageReturn = 13;
inline constexpr Char kEscape = 27;
inline constexpr Char kBlank = 32;

}  // namespace text
