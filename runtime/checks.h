#pragma once

#include <cstdint>

#include "runtime/stop_program.h"

namespace runtime {

/// Bounds of a target type, as 32-bit values.
struct Range {
  std::int32_t lower;
  std::int32_t upper;
};

/// The 16-bit signed whole number.
inline constexpr Range IntegerRange{-32768, 32767};

/// Stops with run-time error 201 at `place` unless `value` lies in `range`.
void CheckRange(std::int32_t value, Range range, Place place);

/// Stops with the pending INOUTRES code at `place`, if there is one. It does
/// not clear the code.
void CheckPendingError(Place place);

}  // namespace runtime
