/*
 * Gives each check made while the channels are bound and the dialogue runs a compile-time constant
 * for its place, and stops the build if two of them are equal. The callers pass these constants to
 * the runtime's checks, or straight to the stop.
 */
#pragma once

#include <array>

#include "runtime/stop_program.h"

namespace calculator {

/// The place of every check in the dialogue. Each site has its own offset,
/// so the error report tells which entry failed.
namespace site {

using runtime::kDialogueSegment;
using runtime::Place;

inline constexpr Place kBindInput{kDialogueSegment, 0x0010};
inline constexpr Place kBindOutput{kDialogueSegment, 0x0018};
inline constexpr Place kPromptX{kDialogueSegment, 0x0024};
inline constexpr Place kRangeX{kDialogueSegment, 0x0031};
inline constexpr Place kReadX{kDialogueSegment, 0x003D};
inline constexpr Place kPromptY{kDialogueSegment, 0x0049};
inline constexpr Place kRangeY{kDialogueSegment, 0x0056};
inline constexpr Place kReadY{kDialogueSegment, 0x0062};
inline constexpr Place kPromptOperation{kDialogueSegment, 0x006E};
inline constexpr Place kReadOperation{kDialogueSegment, 0x007F};
// Goes with the division by zero error directly to StopProgram, before the division is tried.
inline constexpr Place kDivide{kDialogueSegment, 0x00B4};
inline constexpr Place kResultLine{kDialogueSegment, 0x00D3};

// A new site must be added here too: the check below sees only this list.
inline constexpr std::array kAll{kBindInput, kBindOutput, kPromptX,         kRangeX,        kReadX,  kPromptY,
                                 kRangeY,    kReadY,      kPromptOperation, kReadOperation, kDivide, kResultLine};

constexpr bool AllDistinct() {
  // Starting j after i compares each pair once and no site with itself.
  for (std::size_t i = 0; i < kAll.size(); ++i)
    for (std::size_t j = i + 1; j < kAll.size(); ++j)
      if (kAll[i] == kAll[j]) return false;
  return true;
}
static_assert(AllDistinct(), "two check sites share a place");

}  // namespace site

}  // namespace calculator
