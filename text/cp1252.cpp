/*
 * Converts between the one-byte system codes and Unicode, and writes a Unicode character out as
 * UTF-8. Outside 128 to 159 a printable code equals its character, so just that range goes through
 * a table, indexed one way and searched the other.
 */
#include "text/cp1252.h"

namespace text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Codes 128 to 159; 0 marks the five the set leaves undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t UnicodeOf(Char code) {
  if (code < 32 || code == 127) return kReplacement;
  if (code < 128 || code >= 160) return code;
  const char32_t mapped = kHigh[code - 128];
  return mapped != 0 ? mapped : kReplacement;
}

int CodeOf(char32_t character) {
  if (character < 32 || character == 127) return -1;
  // Characters 128 to 159 fall through to the search and end as -1, since the table holds no
  // nonzero value that low.
  if (character < 128 || (character >= 160 && character <= 255)) return static_cast<int>(character);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == character) return 128 + i;
  }
  return -1;
}

int KeyOfCharacter(char32_t character) {
  return character < 32 || character == 127 ? static_cast<int>(character) : CodeOf(character);
}

// No terminator is written, so the caller needs the returned length; `out` must have room for four
// bytes.
int EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  // 0x20AC, for instance, becomes 0xE2 0x82 0xAC.
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace text
