#pragma once

#include "console/console.h"

namespace console {

/// The control codes the consoles give a meaning to.
inline constexpr Char kBell = 7;
inline constexpr Char kBackspace = 8;
inline constexpr Char kLineFeed = 10;
inline constexpr Char kCarriageReturn = 13;

}  // namespace console
