/*
 * Keeps a selection as two cells, the anchor and the extent, and works out what it covers only
 * when asked. Start sets both cells and Extend moves the extent alone; Bounds then orders them and
 * widens them to the unit, for Contains and Text alike, so highlighting and copied text agree.
 * Rows are stored with the scroll count added and must have the current count subtracted before
 * the screen is read.
 */
#include "console/window/selection.h"

#include <algorithm>

#include "console/screen/screen_text.h"

namespace console {

namespace {

bool Blank(const Screen& screen, int row, int column) { return screen.cell(row, column) == ' '; }

}  // namespace

void Selection::Start(const Screen& screen, int row, int column, Unit unit) {
  active_ = true;
  unit_ = unit;
  // Row 10 at scroll count 5 is stored as 15; three scrolls later it is found at 15 - 8, row 7.
  anchor_ = extent_ = {row + static_cast<long>(screen.scrolls()), column};
}

void Selection::Extend(const Screen& screen, int row, int column) {
  // A drag with no selection begun has no anchor and is ignored.
  if (active_) extent_ = {row + static_cast<long>(screen.scrolls()), column};
}

void Selection::SelectAll(const Screen& screen) {
  Start(screen, 0, 0, Unit::kRow);
  Extend(screen, Screen::kRows - 1, Screen::kColumns - 1);
}

void Selection::Bounds(const Screen& screen, Cell& first, Cell& last) const {
  // A drag up or to the left puts the extent before the anchor, so the two are swapped for reading
  // order.
  const bool forward = anchor_.row < extent_.row || (anchor_.row == extent_.row && anchor_.column <= extent_.column);
  first = forward ? anchor_ : extent_;
  last = forward ? extent_ : anchor_;
  if (unit_ == Unit::kRow) {
    first.column = 0;
    last.column = Screen::kColumns - 1;
  } else if (unit_ == Unit::kWord) {
    // Out to the blanks around the words at both ends, where they still show.
    const long scrolls = static_cast<long>(screen.scrolls());
    const int first_row = static_cast<int>(first.row - scrolls);
    const int last_row = static_cast<int>(last.row - scrolls);
    // A row that has scrolled off has no cells to read, so its end keeps the column it was given.
    if (first_row >= 0 && first_row < Screen::kRows) {
      while (first.column > 0 && !Blank(screen, first_row, first.column - 1)) --first.column;
    }
    if (last_row >= 0 && last_row < Screen::kRows) {
      while (last.column < Screen::kColumns - 1 && !Blank(screen, last_row, last.column + 1)) ++last.column;
    }
  }
}

bool Selection::Contains(const Screen& screen, int row, int column) const {
  if (!active_) return false;
  Cell first, last;
  Bounds(screen, first, last);
  const Cell cell{row + static_cast<long>(screen.scrolls()), column};
  const bool after_first = cell.row > first.row || (cell.row == first.row && cell.column >= first.column);
  const bool before_last = cell.row < last.row || (cell.row == last.row && cell.column <= last.column);
  return after_first && before_last;
}

// The buffer holds one row, so count must not exceed the number of columns.
QString RowText(const Screen& screen, int row, int column, int count) {
  char32_t characters[Screen::kColumns];
  RowUnicode(screen, row, column, count, characters);
  return QString::fromUcs4(characters, count);
}

QString Selection::Text(const Screen& screen) const {
  if (!active_) return {};
  Cell first, last;
  Bounds(screen, first, last);
  const long scrolls = static_cast<long>(screen.scrolls());
  QString text;
  // Rows that have moved off the top are gone.
  for (long absolute = std::max(first.row, scrolls); absolute <= last.row; ++absolute) {
    const int row = static_cast<int>(absolute - scrolls);
    if (row >= Screen::kRows) break;
    // Only the first and last rows can be partial; those between are taken from edge to edge.
    const int from = absolute == first.row ? first.column : 0;
    const int to = absolute == last.row ? last.column : Screen::kColumns - 1;
    QString line = RowText(screen, row, from, to - from + 1);
    while (line.endsWith(' ')) line.chop(1);
    text += line;
    // The last row gets an LF only if the selection reaches column 79, so a row selection ends
    // with a line break and a word within a row does not.
    if (absolute != last.row || to == Screen::kColumns - 1) text += '\n';
  }
  return text;
}

}  // namespace console
