#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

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
inline constexpr std::uint16_t kDialogueSegment = 1;
inline constexpr std::uint16_t kConsoleSegment = 2;

/// Run-time error codes and the break code (the channel's own, 106 for an
/// entry that is not a number, is channel::kInvalidNumber).
inline constexpr std::uint16_t kDivisionByZero = 200;
inline constexpr std::uint16_t kRangeError = 201;
inline constexpr std::uint16_t kNoScreenMemory = 203;
inline constexpr std::uint16_t kBreak = 255;

extern std::uint16_t EXITCODE;
extern Place ERRORADDR;

using ExitProcedure = void (*)();

/// Head of the exit-procedure chain; none (nullptr) until the console
/// installs its own at start-up.
extern ExitProcedure EXITPROC;

/// Start-up: the console's exit procedure goes to the head of EXITPROC,
/// keeping what was there to put back when it runs; and the console is
/// the one that shows the error box and ends the process.
void InstallConsoleExitProcedure(console::Console& console);

/// Every defined end of the program: runs the exit procedures, reports a
/// failed check (a place that is not none) in the error box, and ends the
/// process with the low 8 bits of `code`.
[[noreturn]] void StopProgram(std::uint16_t code, Place place);

/// The end at a break, as the break key, a signal or a console that is
/// gone ask for it: exit code kBreak, and no report.
[[noreturn]] inline void StopAtBreak() { StopProgram(kBreak, kNoPlace); }

/// Room for "Runtime error 65535 at FFFF:FFFF." and its terminator.
using ReportText = std::array<char, 40>;

/// The report of a failed check, as the error box shows it.
void FormatReport(std::uint16_t code, Place place, ReportText& text);

}  // namespace runtime
