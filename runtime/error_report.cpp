/*
 * Builds the report text, code in decimal and place in four-digit hex: 201 at segment 1, offset
 * 0x31 ends in "0001:0031."
 */
#include "runtime/error_report.h"

#include <cstdio>

namespace runtime {

void FormatReport(std::uint16_t code, Place place, ReportText& text) {
  std::snprintf(text.data(), text.size(), "Runtime error %d at %04X:%04X.",
                static_cast<int>(code), static_cast<unsigned>(place.segment),
                static_cast<unsigned>(place.offset));
}

}  // namespace runtime
