#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/text/control_codes.h"

// The word and byte tricks of the core and the consoles alike: a run of
// characters looked at a word at a time, short copies as a few moves, two
// words stored as one. Each reads a character's code from its byte in a
// word, the first in the lowest.
static_assert(std::endian::native == std::endian::little,
              "the word tricks take the first character as the lowest byte");

namespace bytes {

using Char = std::uint8_t;

/// Two words that go to memory as one store, not two.
using TwoWords = std::uint64_t __attribute__((vector_size(16)));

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
/// words may overlap the ones before, whose bytes are clean, so the first
/// flag found is the first byte that is not.
inline int CleanRun(const Char* chars, int count) {
  using Word = std::uint64_t;
  int at;
  if (count > 32) {
    for (int run = 0; run + 8 < count; run += 8) {
      if ((at = FirstBelowBlank<Word>(chars + run)) >= 0) return run + at;
    }
  } else if (count >= 16) {
    // Most drains and lines: the words before the last one, unrolled.
    if ((at = FirstBelowBlank<Word>(chars)) >= 0) return at;
    if ((at = FirstBelowBlank<Word>(chars + 8)) >= 0) return 8 + at;
    if (count > 24 && (at = FirstBelowBlank<Word>(chars + 16)) >= 0) return 16 + at;
  } else if (count >= 8) {
    if ((at = FirstBelowBlank<Word>(chars)) >= 0) return at;
  }
  if (count >= 8) {
    at = FirstBelowBlank<Word>(chars + count - 8);
    return at < 0 ? count : count - 8 + at;
  }
  if (count >= 4) {
    if ((at = FirstBelowBlank<std::uint32_t>(chars)) >= 0) return at;
    at = FirstBelowBlank<std::uint32_t>(chars + count - 4);
    return at < 0 ? count : count - 4 + at;
  }
  int run = 0;
  while (run < count && chars[run] >= 32) ++run;
  return run;
}

/// Whether the two characters at `at` are CR LF: looked at as one pair,
/// one load.
inline bool IsLineEnd(const Char* at) {
  static constexpr Char kLineEnd[] = {console::kCarriageReturn, console::kLineFeed};
  std::uint16_t pair, line_end;
  std::memcpy(&pair, at, sizeof pair);
  std::memcpy(&line_end, kLineEnd, sizeof line_end);
  return pair == line_end;
}

/// Runs this short are copied as a few moves rather than a call: a prompt,
/// a result line and a typed line all fit.
inline constexpr int kShortRun = 32;

/// Copies `count` characters, `kSize` to twice that many, as a head and a
/// tail that may overlap.
template <std::size_t kSize>
void CopyHeadAndTail(Char* to, const Char* from, int count) {
  Char head[kSize], tail[kSize];
  const int tail_at = count - static_cast<int>(kSize);
  std::memcpy(head, from, kSize);
  std::memcpy(tail, from + tail_at, kSize);
  std::memcpy(to, head, kSize);
  std::memcpy(to + tail_at, tail, kSize);
}

/// Copies `count` characters; the short copies most lines and texts make
/// are a few moves rather than a call.
inline void CopyChars(Char* to, const Char* from, int count) {
  if (count > kShortRun) {
    std::memcpy(to, from, static_cast<std::size_t>(count));
  } else if (count >= 16) {
    CopyHeadAndTail<16>(to, from, count);
  } else if (count >= 8) {
    CopyHeadAndTail<8>(to, from, count);
  } else if (count >= 4) {
    CopyHeadAndTail<4>(to, from, count);
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}

}  // namespace bytes
