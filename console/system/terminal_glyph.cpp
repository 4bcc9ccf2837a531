#include "console/system/terminal_glyph.h"

#include <langinfo.h>
#include <clocale>
#include <cstring>

#include "text/cp1252.h"

namespace console {

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

int TerminalGlyph(Char code, bool utf8, char* out) {
  if (utf8) return text::EncodeUtf8(text::UnicodeOf(code), out);
  // DEL and 128 to 159 are control codes on an 8-bit terminal (0x9B is CSI).
  out[0] = (code < 127 || code >= 160) ? static_cast<char>(code) : '?';
  return 1;
}

}  // namespace console
