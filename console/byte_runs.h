#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/console.h"

namespace console {

/// A flag in the top bit of each byte of `word` that is below 32: such a
/// byte borrows when 32 is taken from it and had its top bit clear. A borrow
/// only runs upwards, so the lowest flag is always a true one.
template <class Word>
constexpr Word BelowBlank(Word word) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101u);
  return static_cast<Word>((word - 32 * kOnes) & ~word & 0x80 * kOnes);
}

/// The first byte below 32 among the `sizeof(Word)` at `at`, or -1.
template <class Word>
int FirstBelowBlank(const Char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  const Word flags = BelowBlank(word);
  return flags == 0 ? -1 : std::countr_zero(flags) / 8;
}

/// How many of the first `count` characters are clean: codes 32 and above,
/// which every console shows as they are. A word at a time where it can;
/// the last word may overlap the one before, whose bytes are clean.
inline int CleanRun(const Char* chars, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    if (count >= 8) {
      for (int run = 0; run + 8 <= count; run += 8) {
        if (const int at = FirstBelowBlank<std::uint64_t>(chars + run); at >= 0) return run + at;
      }
      const int at = FirstBelowBlank<std::uint64_t>(chars + count - 8);
      return at < 0 ? count : count - 8 + at;
    }
    if (count >= 4) {
      if (const int at = FirstBelowBlank<std::uint32_t>(chars); at >= 0) return at;
      const int at = FirstBelowBlank<std::uint32_t>(chars + count - 4);
      return at < 0 ? count : count - 4 + at;
    }
  }
  int run = 0;
  while (run < count && chars[run] >= 32) ++run;
  return run;
}

/// Copies `count` characters, `sizeof(Word)` to twice that many, as two
/// words that may overlap.
template <class Word>
void CopyHeadAndTail(Char* to, const Char* from, int count) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + count - static_cast<int>(sizeof tail), sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + count - static_cast<int>(sizeof tail), &tail, sizeof tail);
}

/// Copies `count` characters; the short copies most lines and texts make
/// are a few moves rather than a call.
inline void CopyChars(Char* to, const Char* from, int count) {
  if (count >= 16) {
    std::memcpy(to, from, static_cast<std::size_t>(count));
  } else if (count >= 8) {
    CopyHeadAndTail<std::uint64_t>(to, from, count);
  } else if (count >= 4) {
    CopyHeadAndTail<std::uint32_t>(to, from, count);
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}

}  // namespace console
