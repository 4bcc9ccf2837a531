#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/control_codes.h"

// The word and byte tricks of the core and the consoles alike, in one
// idiom: characters held as a vector of the compiler's, moved, compared and
// masked whole, and seen as words where a number is wanted of them (the
// place of the first flagged character, say). A word holds the first
// character in its lowest byte.
static_assert(std::endian::native == std::endian::little,
              "the word tricks take the first character as the lowest byte");

namespace text {

/// A comparison of two vectors gives a byte of ones for each character
/// where it holds, and of zeros elsewhere.
using Chars2 = Char __attribute__((vector_size(2)));
using Chars4 = Char __attribute__((vector_size(4)));
using Chars8 = Char __attribute__((vector_size(8)));
using Block = Char __attribute__((vector_size(16)));

/// A block seen as two words: what goes to memory as one store, not two.
using TwoWords = std::uint64_t __attribute__((vector_size(16)));

// These moves are of a type's own size, known when compiling, so the C
// library's checked copy, which a hardened build puts in place of memcpy,
// has nothing to check at run time; through it, clang keeps the vectors in
// memory and inlines less (a cycle took 12 % more instructions). The
// compiler's own copy is the plain move.

/// The same bytes seen as another type of their size: a vector as a word,
/// or as a vector of other elements.
template <class To, class From>
To As(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  __builtin_memcpy(&to, &from, sizeof to);
  return to;
}

/// A vector or a word loaded from `at`, wherever it lies.
template <class Vector>
Vector Load(const Char* at) {
  Vector vector;
  __builtin_memcpy(&vector, at, sizeof vector);
  return vector;
}

/// A vector or a word stored at `to`, wherever it lies.
template <class Vector>
void Store(Char* to, const Vector& vector) {
  __builtin_memcpy(to, &vector, sizeof vector);
}

/// The characters of `chars` below 32.
template <class Vector>
Vector BelowBlank(Vector chars) {
  return As<Vector>(chars < Char{text::kBlank});
}

/// Where the first character below 32 of the `sizeof(Word)` at `at` is;
/// `sizeof(Word)` when there is none.
template <class Vector, class Word>
int FirstBelowBlank(const Char* at) {
  static_assert(sizeof(Vector) == sizeof(Word));
  return std::countr_zero(As<Word>(BelowBlank(Load<Vector>(at)))) / 8;
}

/// Where the first character below 32 in `block` is; 16 when there is
/// none. Found from the block's two words, as any target can.
inline int FirstBelowBlankByWords(Block block) {
  const auto flags = As<TwoWords>(BelowBlank(block));
  return flags[0] != 0 ? std::countr_zero(flags[0]) / 8 : 8 + std::countr_zero(flags[1]) / 8;
}

/// The same, where the target has one instruction that gathers a flag of
/// each byte into a number: the place then needs no branch on what the
/// characters are.
inline int FirstBelowBlank(Block block) {
#if defined(__SSE2__)
  using Bytes = char __attribute__((vector_size(16)));
  const auto flags = static_cast<unsigned>(__builtin_ia32_pmovmskb128(As<Bytes>(BelowBlank(block))));
  return std::countr_zero(flags | 1u << 16);
#else
  return FirstBelowBlankByWords(block);
#endif
}

/// How many of the first `count` characters are clean: codes 32 and above,
/// which every console shows as they are. Eight at a time where it can;
/// the last eight may overlap the ones before, whose bytes are clean, so
/// the first flagged is the first byte that is not.
inline int CleanRun(const Char* chars, int count) {
  const auto first = [chars](int from) { return from + FirstBelowBlank<Chars8, std::uint64_t>(chars + from); };
  int at;
  if (count > 32) {
    for (int run = 0; run + 8 < count; run += 8) {
      if ((at = first(run)) < run + 8) return at;
    }
  } else if (count >= 16) {
    // Most drains and lines: the eights before the last one, unrolled.
    if ((at = first(0)) < 8) return at;
    if ((at = first(8)) < 16) return at;
    if (count > 24 && (at = first(16)) < 24) return at;
  } else if (count >= 8) {
    if ((at = first(0)) < 8) return at;
  }
  if (count >= 8) return first(count - 8);
  if (count >= 4) {
    if ((at = FirstBelowBlank<Chars4, std::uint32_t>(chars)) < 4) return at;
    return count - 4 + FirstBelowBlank<Chars4, std::uint32_t>(chars + count - 4);
  }
  int run = 0;
  while (run < count && chars[run] >= text::kBlank) ++run;
  return run;
}

/// Whether the two characters at `at` are CR LF: looked at as one pair.
inline bool IsLineEnd(const Char* at) {
  constexpr Chars2 kLineEnd = {text::kCarriageReturn, text::kLineFeed};
  return Load<std::uint16_t>(at) == As<std::uint16_t>(kLineEnd);
}

/// Runs this short are copied as a few moves rather than a call: a prompt,
/// a result line and a typed line all fit.
inline constexpr int kShortRun = 32;

/// Copies `count` characters, one to two vectors' worth, as a head and a
/// tail that may overlap.
template <class Vector>
void CopyHeadAndTail(Char* to, const Char* from, int count) {
  const int tail_at = count - static_cast<int>(sizeof(Vector));
  const auto head = Load<Vector>(from);
  const auto tail = Load<Vector>(from + tail_at);
  Store(to, head);
  Store(to + tail_at, tail);
}

/// Copies `count` characters; the short copies most lines and texts make
/// are a few moves rather than a call.
inline void CopyChars(Char* to, const Char* from, int count) {
  if (count > kShortRun) {
    std::memcpy(to, from, static_cast<std::size_t>(count));
  } else if (count >= 16) {
    CopyHeadAndTail<Block>(to, from, count);
  } else if (count >= 8) {
    CopyHeadAndTail<Chars8>(to, from, count);
  } else if (count >= 4) {
    CopyHeadAndTail<Chars4>(to, from, count);
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}

}  // namespace text
