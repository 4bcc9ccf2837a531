#pragma once

#include "console/console.h"

namespace console {

/// The console window's 80 x 25 character screen and its cursor.
class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  /// What showing one character did, so a front end can follow it.
  enum class Change {
    kNone,      // a code that shows nothing, or Backspace in the first column
    kCell,      // a character went into the cell before the cursor
    kWrapped,   // ... in the 80th column, which ended its row
    kNewLine,   // carriage return
    kBackedUp,  // Backspace: back one column, blanked
    kBeep,      // the bell code
  };

  Screen();

  /// Shows one character as WRITEBUF does: codes 32 to 255 in the cell at
  /// the cursor, CR a new line, Backspace back one column, 7 the bell.
  Change Show(Char code);

  enum class Erased { kNothing, kInRow, kIntoRowAbove };

  /// The line editor's erase: back one cell and blank it, into the row
  /// above when the typed line had wrapped.
  Erased EraseBack();

  /// How often the text has moved up so far: a front end repaints all
  /// when it changes.
  unsigned scrolls() const { return scrolls_; }
  int row() const { return row_; }
  int column() const { return column_; }
  Char cell(int row, int column) const { return cells_[row][column]; }

 private:
  void NewLine();

  Char cells_[kRows][kColumns];
  int row_ = 0;
  int column_ = 0;
  unsigned scrolls_ = 0;
};

}  // namespace console
