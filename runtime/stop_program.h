#pragma once

#include <cstdint>

#include "console/console.h"
#include "runtime/place.h"

namespace runtime {

/// Run-time error codes and the break code.
inline constexpr std::uint16_t kInvalidNumber = 106;
inline constexpr std::uint16_t kDivisionByZero = 200;
inline constexpr std::uint16_t kRangeError = 201;
inline constexpr std::uint16_t kNoScreenMemory = 203;
inline constexpr std::uint16_t kBreak = 255;

extern std::uint16_t EXITCODE;
extern Place ERRORADDR;

/// The platform services StopProgram uses: the error box and process end.
/// Bound once at start-up, before the first check can fail.
void BindPlatform(console::Console& console);

/// Every defined end of the program: runs the exit procedures, reports a
/// failed check (a place that is not none) in the error box, and ends the
/// process with the low 8 bits of `code`.
[[noreturn]] void StopProgram(std::uint16_t code, Place place);

}  // namespace runtime
