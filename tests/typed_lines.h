#pragma once

#include <algorithm>
#include <string_view>

#include "console/console.h"

namespace calc16_test {

/// Hands `line` over as READBUF does: at most `size` - 2 characters, then
/// CR LF. Returns the count, line end included.
inline int HandOver(std::string_view line, console::Char* buffer, int size) {
  const int count = std::min(static_cast<int>(line.size()), size - 2);
  std::copy_n(line.begin(), count, buffer);
  buffer[count] = '\r';
  buffer[count + 1] = '\n';
  return count + 2;
}

}  // namespace calc16_test
