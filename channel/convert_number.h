#pragma once

#include <cstdint>

#include "channel/text_channel.h"

namespace channel {

struct Conversion {
  bool ok;
  std::int32_t value;
  int leftover;  // characters after the last digit of the chosen base
};

/// Converts an entry of `length` >= 1 characters: an optional sign, then
/// decimal digits worth at most 2147483647, or "$" and at most eight
/// significant hexadecimal digits read as a signed 32-bit value.
Conversion ConvertNumber(const Char* text, int length);

}  // namespace channel
