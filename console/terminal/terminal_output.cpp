#include "console/terminal/terminal_output.h"

#include <cstring>

#include "console/cp1252.h"

namespace console {

void TerminalOutput::Show(Screen& screen, Char code) {
  switch (screen.Show(code)) {
    case Screen::Change::kCell:
      Glyph(code);
      break;
    case Screen::Change::kWrapped:
      Glyph(code);
      NewLine();
      break;
    case Screen::Change::kNewLine:
      NewLine();
      break;
    case Screen::Change::kBackedUp:
      Add("\b \b");
      fresh_line_ = screen.column() == 0;
      break;
    case Screen::Change::kBell:
      Add("\a");
      break;
    case Screen::Change::kNone:
      break;
  }
}

void TerminalOutput::Erase(Screen& screen) {
  switch (screen.EraseBack()) {
    case Screen::Erased::kInRow:
      Add("\b \b");
      fresh_line_ = screen.column() == 0;
      break;
    case Screen::Erased::kIntoRowAbove:
      // Up to the last column of the row above, blank it, and stay there.
      Add("\x1b[A\x1b[80G \x1b[80G");
      fresh_line_ = false;
      break;
    case Screen::Erased::kNothing:
      break;
  }
}

void TerminalOutput::Add(const char* bytes, int count) {
  if (count > kCapacity - size_) count = kCapacity - size_;
  std::memcpy(bytes_ + size_, bytes, static_cast<size_t>(count));
  size_ += count;
}

void TerminalOutput::Add(const char* text) { Add(text, static_cast<int>(std::strlen(text))); }

void TerminalOutput::EndLine() {
  if (!fresh_line_) NewLine();
}

void TerminalOutput::Glyph(Char code) {
  char bytes[4];
  if (utf8_) {
    Add(bytes, EncodeUtf8(UnicodeOf(code), bytes));
  } else {
    // Elsewhere the byte itself, but never one a terminal takes as control.
    bytes[0] = (code < 127 || code >= 160) ? static_cast<char>(code) : '?';
    Add(bytes, 1);
  }
  fresh_line_ = false;
}

void TerminalOutput::NewLine() {
  Add("\r\n");
  fresh_line_ = true;
}

}  // namespace console
