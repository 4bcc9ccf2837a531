#pragma once

#include <cstdint>

namespace runtime {

/// Where a check sits: a code segment and an offset in it. The dialogue's
/// checks are in segment 1, the console's own in segment 2.
struct Place {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  constexpr bool IsNone() const { return segment == 0 && offset == 0; }
  friend constexpr bool operator==(Place, Place) = default;
};

inline constexpr Place kNoPlace{};

/// Segment numbers of the program's code.
inline constexpr std::uint16_t kDialogueSegment = 1;
inline constexpr std::uint16_t kConsoleSegment = 2;

}  // namespace runtime
