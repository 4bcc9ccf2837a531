#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/console.h"

namespace console {

/// How many of the first `count` characters are clean: codes 32 and above,
/// which every console shows as they are. Eight at a time where it can.
inline int CleanRun(const Char* chars, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    // A flag in each byte below 32 (it borrows when 32 is taken from it
    // and had its top bit clear); a borrow only runs upwards, so the lowest
    // flag is always a true one.
    const auto below_blank = [](const Char* at) {
      std::uint64_t word;
      std::memcpy(&word, at, sizeof word);
      return (word - 32 * kOnes) & ~word & 0x80 * kOnes;
    };
    if (count >= 8) {
      int run = 0;
      for (; run + 8 <= count; run += 8) {
        if (const std::uint64_t flags = below_blank(chars + run); flags != 0) {
          return run + std::countr_zero(flags) / 8;
        }
      }
      // The last few in the word that ends with them; its first bytes are clean.
      if (const std::uint64_t flags = below_blank(chars + count - 8); flags != 0) {
        return count - 8 + std::countr_zero(flags) / 8;
      }
      return count;
    }
  }
  int run = 0;
  while (run < count && chars[run] >= 32) ++run;
  return run;
}

/// Copies `count` characters; the short copies most lines and texts make
/// are a few moves rather than a call.
inline void CopyChars(Char* to, const Char* from, int count) {
  if (count >= 16) {
    std::memcpy(to, from, static_cast<std::size_t>(count));
  } else if (count >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + count - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + count - 8, &tail, 8);
  } else if (count >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}

}  // namespace console
