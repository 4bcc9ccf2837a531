#include "console/terminal/title_text.h"

namespace console {

namespace {

// Length of the well-formed UTF-8 character at `text`, or 0. C1 control
// characters (U+0080 to U+009F) count as malformed here.
int CharacterLength(const unsigned char* text) {
  const unsigned char lead = text[0];
  int length = 0;
  char32_t c = 0, minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F, minimum = 0xA0;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07, minimum = 0x10000;
  else return 0;
  for (int i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (text[i] & 0x3F);
  }
  if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return length;
}

}  // namespace

void CleanTitle(const char* text, bool utf8, char* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  while (*in != 0) {
    // How many bytes from here form a character that may stay as it is.
    int keep = 0;
    if (*in >= 0x20 && *in < 0x7F) {
      keep = 1;
    } else if (*in >= 0x80) {
      keep = utf8 ? CharacterLength(in) : (*in >= 0xA0 ? 1 : 0);
    }
    if (keep == 0) {
      *out++ = '?';
      ++in;
    }
    for (; keep > 0; --keep) *out++ = static_cast<char>(*in++);
  }
  *out = '\0';
}

}  // namespace console
