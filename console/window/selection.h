#pragma once

#include <QString>

#include "console/screen/screen.h"

namespace console {

/// `count` cells of a screen row from `column`, as the window's text.
QString RowText(const Screen& screen, int row, int column, int count);

/// What the user has selected on the screen with the mouse: from an anchor
/// cell to the cell under the pointer, by character, by word (double-click)
/// or by row (triple-click). Rows are counted from the first the screen
/// ever showed, so a selection stays on its text while the text moves up.
class Selection {
 public:
  enum class Unit { kCharacter, kWord, kRow };

  void Start(const Screen& screen, int row, int column, Unit unit);
  void Extend(const Screen& screen, int row, int column);
  void SelectAll(const Screen& screen);

  bool empty() const { return !active_; }
  /// Whether the cell at `row`, `column` of the screen as it is now is selected.
  bool Contains(const Screen& screen, int row, int column) const;

  /// The selected text as Unicode: rows end with LF, and blanks at the end
  /// of a row are dropped.
  QString Text(const Screen& screen) const;

 private:
  struct Cell {
    long row;  // counted from the first row the screen ever showed
    int column;
  };
  // The selection's first and last cell, in reading order, widened to its unit.
  void Bounds(const Screen& screen, Cell& first, Cell& last) const;

  bool active_ = false;
  Unit unit_ = Unit::kCharacter;
  Cell anchor_{};
  Cell extent_{};
};

}  // namespace console
