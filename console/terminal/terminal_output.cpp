/*
 * Turns changes the screen has already made into terminal bytes, gathered in a fixed buffer until
 * it is full and more comes, or until Flush. fresh_line_ follows the cursor through glyphs, new
 * lines and erases, so that EndLine adds no empty line. Bytes given straight to Add leave it
 * unchanged.
 */
#include "console/terminal/terminal_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/system/terminal_glyph.h"

namespace console {

void TerminalOutput::Show(const Screen& screen, Char code, Screen::Change change) {
  switch (change) {
    case Screen::Change::kCell:
      Glyph(code);
      break;
    case Screen::Change::kWrapped:
      Glyph(code);
      // An explicit new line moves the cursor down with the screen's, even on a terminal wider
      // than the screen.
      NewLine();
      break;
    case Screen::Change::kNewLine:
      NewLine();
      break;
    case Screen::Change::kBackedUp:
      Add("\b \b");
      fresh_line_ = screen.column() == 0;
      break;
    case Screen::Change::kBeep:
      Beep();
      break;
    case Screen::Change::kNone:
      break;
  }
}

void TerminalOutput::Erase(const Screen& screen, Screen::Erased erased) {
  switch (erased) {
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
  // Text longer than the room left goes in parts: 10000 bytes into an empty buffer send 8192 on
  // and leave 1808 waiting.
  while (count > 0) {
    if (size_ == kCapacity) Flush();
    const int part = std::min(count, kCapacity - size_);
    std::memcpy(bytes_ + size_, bytes, static_cast<size_t>(part));
    size_ += part;
    bytes += part;
    count -= part;
  }
}

void TerminalOutput::Flush() {
  if (size_ > 0) sink_.Write(bytes_, size_);
  size_ = 0;
}

void TerminalOutput::Add(const char* text) { Add(text, static_cast<int>(std::strlen(text))); }

void TerminalOutput::EndLine() {
  if (!fresh_line_) NewLine();
}

void TerminalOutput::RedrawRow(const Screen& screen) {
  Add("\r\x1b[2K");
  for (int column = 0; column < screen.column(); ++column) Glyph(screen.cell(screen.row(), column));
  fresh_line_ = screen.column() == 0;
}

// Drawn without wrapping, so that it takes one row whatever the terminal's
// width: the cursor goes back up one row, and its erase takes it all.
void TerminalOutput::ShowHint(const Screen& screen) {
  Add("\r\n\x1b[?7l\x1b[7m calc16 ended: Ctrl+D closes \x1b[m\x1b[?7h\x1b[A");
  char column[16];
  // The hint moved the cursor along its row, so the column is set again; the terminal counts
  // columns from 1, so screen column 5 is sent as 6.
  Add(column, std::snprintf(column, sizeof column, "\x1b[%dG", screen.column() + 1));
}

void TerminalOutput::EraseHint() { Add("\x1b[B\x1b[2K\x1b[A"); }

void TerminalOutput::Glyph(Char code) {
  char bytes[4];
  Add(bytes, TerminalGlyph(code, utf8_, bytes));
  fresh_line_ = false;
}

void TerminalOutput::NewLine() {
  Add("\r\n");
  fresh_line_ = true;
}

}  // namespace console
