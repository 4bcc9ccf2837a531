/*
 * Draws the console's grid of text and turns keyboard, mouse and wheel input into console keys,
 * pastes, selections and zoom. Nothing here writes to the screen: keys and pasted text go out
 * through the window events, and Touch is called afterwards with the rows that changed. Touch and
 * ShowHint schedule painting, and paintEvent then reads the cells as they are at that moment. The
 * cell size set by SetFont underlies painting and mouse positions alike. While assistive
 * technology is active, TellChange compares the present text with the text last told and reports
 * the difference.
 */
#include "console/window/screen_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "console/screen/keys.h"
#include "console/window/grid_font.h"
#include "console/window/key_mapping.h"
#include "console/window/screen_accessible.h"
#include "text/cp1252.h"

namespace console {

namespace {

constexpr int kThinnestCaret = 2;  // pixels

}  // namespace

ScreenView::ScreenView(const Screen& screen, WindowEvents& events)
    : screen_(screen),
      events_(events),
      font_(GridFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))),
      start_font_(font_),
      paste_(events),
      told_text_(Text()),
      told_scrolls_(screen.scrolls()) {
  // Sets the cell size, which must not be zero by the time a paint or mouse event divides by it.
  SetFont(font_);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background first, so paintEvent has to fill the whole area it is
  // given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setCursor(Qt::IBeamCursor);
  // A static local is initialized once, so a second view does not install the factory again.
  [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(ScreenAccessible), true);
  QAccessible::installActivationObserver(this);
}

// Accessibility keeps a bare pointer to the observer, so it has to be withdrawn before the view is
// gone.
ScreenView::~ScreenView() { QAccessible::removeActivationObserver(this); }

void ScreenView::accessibilityActiveChanged(bool active) {
  if (!active) return;
  // Touch and ShowHint tell nothing while accessibility is off, so the last told text may be long
  // out of date. Starting from the present screen keeps old changes from being announced as new.
  told_text_ = Text();
  told_scrolls_ = screen_.scrolls();
  // The window manager may have given the window the keyboard before the
  // accessibility bridge was there to tell of it: a screen reader already
  // running would then never hear of the window until the focus moved.
  if (!isActiveWindow()) return;
  QAccessible::State changed;
  // In a state change event a set flag means that this state changed, not what its value now is.
  changed.active = true;
  QAccessibleStateChangeEvent activated(window(), changed);
  QAccessible::updateAccessibility(&activated);
  if (!hasFocus()) return;
  QAccessibleEvent focused(this, QAccessible::Focus);
  QAccessible::updateAccessibility(&focused);
}

void ScreenView::SetFont(const QFont& font) {
  font_ = font;
  const QFontMetrics metrics(font_);
  cell_width_ = metrics.horizontalAdvance(QLatin1Char('M'));
  cell_height_ = metrics.height();
  ascent_ = metrics.ascent();
  // With 80 columns, 25 rows and cells of 8 by 16 pixels this is 640 by 400. The resize also
  // reaches ConsoleWindow's event filter, which scrolls the cursor back into view after a zoom.
  setFixedSize(cell_width_ * Screen::kColumns, cell_height_ * Screen::kRows);
  updateGeometry();
  update();
}

void ScreenView::Zoom(int steps) { SetFont(ZoomedFont(font_, steps)); }

void ScreenView::ResetZoom() { SetFont(start_font_); }

void ScreenView::Touch(int first_row, int last_row) {
  // The old caret's cell too, as the caret may have left it.
  update(Cell(caret_row_, caret_column_));
  // Both rows are included: rows 3 to 5 with cells 16 high give a strip from y 48, 48 pixels high.
  update(QRect(0, first_row * cell_height_, width(), (last_row - first_row + 1) * cell_height_));
  caret_row_ = screen_.row();
  caret_column_ = screen_.column();
  update(Cell(caret_row_, caret_column_));
  if (QAccessible::isActive()) TellChange();
}

// Assistive technology hears only what changed since it was last told: rows
// that moved up off the screen as their removal, then the one span that
// differs, so that a screen reader speaks the new prompt, echo or result
// and not the whole screen again.
void ScreenView::TellChange() {
  const QString text = Text();
  QString told = told_text_;
  // A row is 81 characters with its line feed, so one scroll removes the first 81 and cuts the
  // told text from 2025 to 1944. After a scroll of the full height or more no old row is left to
  // keep, and the replacement below covers it.
  const unsigned moved_up = screen_.scrolls() - told_scrolls_;
  if (moved_up > 0 && moved_up < static_cast<unsigned>(Screen::kRows)) {
    const qsizetype gone = static_cast<qsizetype>(moved_up) * (Screen::kColumns + 1);
    QAccessibleTextRemoveEvent removed(this, 0, told.left(gone));
    QAccessible::updateAccessibility(&removed);
    told.remove(0, gone);
  }
  qsizetype start = 0;
  const qsizetype shorter = std::min(told.size(), text.size());
  while (start < shorter && told[start] == text[start]) ++start;
  // The common end may not overlap the common start. For "aa" becoming "aaa", start is 2 and
  // nothing remains to match from the end, so one "a" is reported as inserted at 2.
  qsizetype end = 0;  // the length of the common end
  while (end < shorter - start && told[told.size() - 1 - end] == text[text.size() - 1 - end]) ++end;
  if (start < text.size() || start < told.size()) {
    QAccessibleTextUpdateEvent changed(this, static_cast<int>(start), told.mid(start, told.size() - start - end),
                                       text.mid(start, text.size() - start - end));
    QAccessible::updateAccessibility(&changed);
  }
  told_text_ = text;
  told_scrolls_ = screen_.scrolls();
  // Sent even when the text is the same, as the cursor may have moved by itself.
  QAccessibleTextCursorEvent moved(this, CursorOffset());
  QAccessible::updateAccessibility(&moved);
}

// Reads the cursor's present position, not the one Touch last recorded.
QRect ScreenView::CaretCell() const { return Cell(screen_.row(), screen_.column()); }

QRect ScreenView::Cell(int row, int column) const {
  return {column * cell_width_, row * cell_height_, cell_width_, cell_height_};
}

void ScreenView::CellAt(QPoint point, int& row, int& column) const {
  // Clamping lets a drag run outside the grid: with cells 8 wide, x 700 gives 87 and becomes
  // column 79.
  row = std::clamp(point.y() / cell_height_, 0, Screen::kRows - 1);
  column = std::clamp(point.x() / cell_width_, 0, Screen::kColumns - 1);
}

QString ScreenView::Text() const {
  QString text;
  text.reserve(static_cast<qsizetype>(Screen::kColumns + 1) * Screen::kRows);
  for (int row = 0; row < Screen::kRows; ++row) text += RowText(screen_, row, 0, Screen::kColumns) + '\n';
  // Overwrites as many characters as it inserts, so offsets of row * 81 + column, which the
  // accessible interface also uses, stay right.
  if (!hint_.isEmpty()) text.replace(static_cast<qsizetype>(HintRow()) * (Screen::kColumns + 1), hint_.size(), hint_);
  return text;
}

void ScreenView::ShowHint(const QString& hint) {
  // Cut to one row, so that in Text the hint cannot run over the row's line feed.
  hint_ = hint.left(Screen::kColumns);
  update(QRect(0, HintRow() * cell_height_, width(), cell_height_));
  if (QAccessible::isActive()) TellChange();
}

// Once the hint shows, the reading caret is at its end: what a screen
// reader reads there, and where it expects what came to end, is the hint.
int ScreenView::CursorOffset() const {
  if (!hint_.isEmpty()) {
    qsizetype end = hint_.size();
    while (end > 0 && hint_[end - 1] == ' ') --end;
    return HintRow() * (Screen::kColumns + 1) + static_cast<int>(end);
  }
  // Row 2, column 5 is 2 * 81 + 5 = 167.
  return screen_.row() * (Screen::kColumns + 1) + screen_.column();
}

void ScreenView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setFont(font_);
  const QRect area = event->rect();
  painter.fillRect(area, palette().base());
  const int first_row = std::max(0, area.top() / cell_height_);
  // QRect's bottom is its last pixel, not one past it: y 48 with height 48 ends at 95, which is
  // row 5 for cells 16 high.
  const int last_row = std::min(Screen::kRows - 1, area.bottom() / cell_height_);
  const int first_column = std::max(0, area.left() / cell_width_);
  const int last_column = std::min(Screen::kColumns - 1, area.right() / cell_width_);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      // The selection shows in reverse.
      const bool selected = selection_.Contains(screen_, row, column);
      // Comes before the test for a space, so that selected blanks show in reverse too.
      if (selected) painter.fillRect(Cell(row, column), palette().text());
      const Char code = screen_.cell(row, column);
      if (code == ' ') continue;
      const char32_t character = text::UnicodeOf(code);
      painter.setPen(selected ? palette().base().color() : palette().text().color());
      // Text is placed by its baseline, hence the ascent. Drawing one character at a time pins it
      // to its cell whatever the glyph's own width.
      painter.drawText(column * cell_width_, row * cell_height_ + ascent_, QString::fromUcs4(&character, 1));
    }
  }
  // Painted after the cells, to cover those beneath it, and before the caret, which stays on top.
  for (int column = 0; column < hint_.size(); ++column) {
    const QRect cell = Cell(HintRow(), column);
    painter.fillRect(cell, palette().text());
    painter.setPen(palette().base().color());
    painter.drawText(cell.left(), cell.top() + ascent_, hint_.mid(column, 1));
  }
  const QRect caret = Cell(screen_.row(), screen_.column());
  // An underline that grows with the text, as thin as it may be at the smallest.
  const int caret_height = std::max(kThinnestCaret, cell_height_ / 8);
  // In a cell 24 high the caret is 3 pixels, at 21 to 23; up to a height of 23 it is 2.
  painter.fillRect(caret.left(), caret.bottom() - caret_height + 1, caret.width(), caret_height, palette().text());
}

// The window's own keys: copy, paste and zoom. Ctrl+C stays the break key.
bool ScreenView::Shortcut(const QKeyEvent& event) {
  // The keypad's plus, minus, 0 and Insert carry a modifier of their own, which would defeat the
  // exact comparisons below.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const int key = event.key();
  if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_V) return Paste(), true;
  if (modifiers == Qt::ShiftModifier && key == Qt::Key_Insert) return Paste(), true;
  if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_C) return Copy(), true;
  if (modifiers == Qt::ControlModifier && key == Qt::Key_Insert) return Copy(), true;
  // Shift is allowed because many layouts need it to type a plus.
  if ((modifiers & Qt::ControlModifier) != 0 && (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier)) == 0) {
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) return Zoom(1), true;
    if (key == Qt::Key_Minus) return Zoom(-1), true;
    if (key == Qt::Key_0) return ResetZoom(), true;
  }
  return false;
}

void ScreenView::keyPressEvent(QKeyEvent* event) {
  // Shortcuts must come first: KeyOf ignores Shift, so Ctrl+Shift+C would otherwise arrive as 3,
  // the break key.
  if (!Shortcut(*event)) {
    const int key = KeyOf(*event);
    if (key != kNoKey) events_.OnKey(key);
  }
  // Accepted even when it means nothing to the console; otherwise an arrow key would go on to the
  // scroll area and scroll it.
  event->accept();
}

// Tab never moves the focus away from the screen.
bool ScreenView::focusNextPrevChild(bool) { return false; }

void ScreenView::mousePressEvent(QMouseEvent* event) {
  int row, column;
  CellAt(event->position().toPoint(), row, column);
  if (event->button() == Qt::LeftButton) {
    // Qt reports a third click as an ordinary press, so it is recognized by its time and distance
    // from the double click: 2 + 1 pixels away counts, 2 + 2 does not. The timer is then
    // invalidated, so a fourth press selects by character again.
    const bool triple = since_double_click_.isValid() &&
                        since_double_click_.elapsed() < QApplication::doubleClickInterval() &&
                        (event->position().toPoint() - double_click_at_).manhattanLength() < 4;
    selection_.Start(screen_, row, column, triple ? Selection::Unit::kRow : Selection::Unit::kCharacter);
    since_double_click_.invalidate();
    update();
  }
  event->accept();
}

void ScreenView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  int row, column;
  CellAt(event->position().toPoint(), row, column);
  selection_.Start(screen_, row, column, Selection::Unit::kWord);
  since_double_click_.start();
  double_click_at_ = event->position().toPoint();
  OfferSelection();
  update();
}

void ScreenView::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no button of its own; the ones held down are in buttons().
  if ((event->buttons() & Qt::LeftButton) == 0) return;
  int row, column;
  CellAt(event->position().toPoint(), row, column);
  selection_.Extend(screen_, row, column);
  update();
}

void ScreenView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    OfferSelection();
  } else if (event->button() == Qt::MiddleButton) {
    // X11's primary selection, as terminals paste it.
    if (QApplication::clipboard()->supportsSelection()) paste_.Paste(QClipboard::Selection);
  }
  event->accept();
}

// A selection made with the mouse is X11's primary selection, as in a terminal.
void ScreenView::OfferSelection() {
  QClipboard* clipboard = QApplication::clipboard();
  // An empty selection leaves the primary selection as it was.
  if (!selection_.empty() && clipboard->supportsSelection()) {
    clipboard->setText(selection_.Text(screen_), QClipboard::Selection);
  }
}

void ScreenView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(tr("&Copy"), this, &ScreenView::Copy)->setEnabled(!selection_.empty());
  menu.addAction(tr("&Paste"), this, &ScreenView::Paste);
  menu.addSeparator();
  menu.addAction(tr("Select &All"), this, &ScreenView::SelectAll);
  // Runs its own event loop until the menu closes, so the menu can live on the stack.
  menu.exec(event->globalPos());
}

void ScreenView::wheelEvent(QWheelEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) == 0) {
    event->ignore();  // the scroll area scrolls
    return;
  }
  // Qt counts 120 for one notch of a common wheel, so 240 zooms by two points.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) Zoom(steps);
  event->accept();
}

void ScreenView::Copy() {
  // The text is taken from the screen at the time of copying.
  if (!selection_.empty()) QApplication::clipboard()->setText(selection_.Text(screen_));
}

// May return before the text has come; a paste asked for meanwhile waits its turn in the transfer.
void ScreenView::Paste() { paste_.Paste(QClipboard::Clipboard); }

void ScreenView::SelectAll() {
  selection_.SelectAll(screen_);
  OfferSelection();
  update();
}

}  // namespace console
