/*
 * Keeps the grid of cells and the cursor. Show and EraseBack both leave column_ below kColumns, so
 * the next character has a cell to go into.
 */
#include "console/screen/screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "text/control_codes.h"

namespace console {

Screen::Screen() { std::memset(cells_, text::kBlank, sizeof cells_); }

Screen::Change Screen::Show(Char code) {
  if (code >= 32) {
    cells_[row_][column_] = code;
    // The 80th character wraps at once, so a carriage return right after it leaves an empty row.
    if (++column_ < kColumns) return Change::kCell;
    NewLine();
    return Change::kWrapped;
  }
  switch (code) {
    case text::kCarriageReturn:
      NewLine();
      return Change::kNewLine;
    case text::kBackspace:
      if (column_ == 0) return Change::kNone;
      cells_[row_][--column_] = text::kBlank;
      return Change::kBackedUp;
    case text::kBell:
      return Change::kBeep;
    default:
      return Change::kNone;
  }
}

Screen::Erased Screen::EraseBack() {
  Erased erased = Erased::kInRow;
  if (column_ == 0) {
    if (row_ == 0) return Erased::kNothing;
    --row_;
    // One past the last column, so that the decrement below blanks column 79.
    column_ = kColumns;
    erased = Erased::kIntoRowAbove;
  }
  cells_[row_][--column_] = text::kBlank;
  return erased;
}

void Screen::NewLine() {
  column_ = 0;
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  // Past the last row the text moves up and the top row is lost.
  ++scrolls_;
  // Source and destination overlap, hence memmove; row_ stays at 24.
  std::memmove(cells_[0], cells_[1], sizeof cells_ - sizeof cells_[0]);
  std::fill(std::begin(cells_[kRows - 1]), std::end(cells_[kRows - 1]), text::kBlank);
}

}  // namespace console
