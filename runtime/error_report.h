#pragma once

#include <array>
#include <cstdint>

#include "runtime/place.h"

namespace runtime {

/// Room for "Runtime error 65535 at FFFF:FFFF." and its terminator.
using ReportText = std::array<char, 40>;

/// The report of a failed check, as the error box shows it.
void FormatReport(std::uint16_t code, Place place, ReportText& text);

}  // namespace runtime
