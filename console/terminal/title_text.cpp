#include "console/terminal/title_text.h"

#include "text/utf8.h"

namespace console {

namespace {

// Length of the well-formed UTF-8 character at `text`, or 0. C1 control
// characters (U+0080 to U+009F) count as malformed here.
int CharacterLength(const unsigned char* text) {
  text::Utf8Decoder decoder;
  for (int length = 1;; ++length) {
    switch (decoder.Feed(text[length - 1])) {
      case text::Utf8Decoder::Step::kMore:
        break;
      case text::Utf8Decoder::Step::kMalformed:
        return 0;
      case text::Utf8Decoder::Step::kCharacter:
        return decoder.character() >= 0xA0 ? length : 0;
    }
  }
}

}  // namespace

void CleanTitle(const char* text, bool utf8, CleanTitleText out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  char* next = out.data();
  while (*in != 0) {
    // How many bytes from here form a character that may stay as it is.
    const bool printable_ascii = *in >= 0x20 && *in < 0x7F;
    int keep = printable_ascii ? 1 : utf8 ? CharacterLength(in) : (*in >= 0xA0 ? 1 : 0);
    if (keep == 0) {
      *next++ = '?';
      ++in;
    }
    for (; keep > 0; --keep) *next++ = static_cast<char>(*in++);
  }
  *next = '\0';
}

}  // namespace console
