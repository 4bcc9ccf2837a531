#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "console/screen/screen.h"
#include "console/window/clipboard_transfer.h"
#include "console/window/selection.h"

namespace console {

/// Receives what the user does in the console window.
class WindowEvents {
 public:
  virtual void OnKey(int key) = 0;
  virtual void OnClose() = 0;
  /// A paste (the clipboard, or X11's selection), as it arrives: its
  /// characters in turn, then its end. OnPasteCharacter is false once the
  /// paste is refused: send no more. `whole` is false when the text could
  /// not be had whole, and none of it is taken.
  virtual void OnPasteBegin() = 0;
  virtual bool OnPasteCharacter(char32_t character) = 0;
  virtual void OnPasteEnd(bool whole) = 0;

 protected:
  ~WindowEvents() = default;
};

/// The 80 x 25 character grid: each character in its own cell of a
/// fixed-pitch font, and a caret under the cursor. It paints the screen it
/// is given and hands every key to the console; Tab and Backspace stay here.
/// It is the window's own for selecting and copying text, pasting, and the
/// size of its font.
class ScreenView final : public QWidget, private QAccessible::ActivationObserver {
 public:
  ScreenView(const Screen& screen, WindowEvents& events);
  ~ScreenView() override;
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  /// The rows that changed since the last call, repainted on the next paint;
  /// and, for assistive technology, the news that the text or caret changed.
  void Touch(int first_row, int last_row);
  /// The caret's cell, in widget coordinates.
  QRect CaretCell() const;
  /// The cell under a point, clamped to the grid.
  void CellAt(QPoint point, int& row, int& column) const;
  QRect Cell(int row, int column) const;
  const QFont& screen_font() const { return font_; }

  /// The screen's text: its 25 rows, each ended with LF.
  QString Text() const;
  /// Where the cursor is in Text(); once the hint shows, its end.
  int CursorOffset() const;

  /// The inactive console's hint, in reverse on the row below the cursor
  /// (on the last row, the one above), over the screen, which stays as it
  /// is. It is part of Text(): assistive technology is told it as text
  /// that came, on the object that has the focus.
  void ShowHint(const QString& hint);

  void Copy();
  void Paste();
  void SelectAll();
  const Selection& selection() const { return selection_; }

  /// Zoom: `steps` points larger (negative: smaller), or back to the
  /// system's size with 0; for this run only.
  void Zoom(int steps);
  void ResetZoom();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Assistive technology that comes knows the screen as it is then.
  void accessibilityActiveChanged(bool active) override;
  bool Shortcut(const QKeyEvent& event);
  void SetFont(const QFont& font);
  void OfferSelection();
  void TellChange();
  int HintRow() const { return screen_.row() < Screen::kRows - 1 ? screen_.row() + 1 : screen_.row() - 1; }

  const Screen& screen_;
  WindowEvents& events_;
  QFont font_;
  QFont start_font_;  // what Ctrl+0 goes back to
  int cell_width_ = 0;
  int cell_height_ = 0;
  int ascent_ = 0;
  int caret_row_ = 0;
  int caret_column_ = 0;

  Selection selection_;
  ClipboardTransfer paste_;
  QElapsedTimer since_double_click_;  // a click soon after one is a triple-click
  QPoint double_click_at_;
  QString hint_;
  QString told_text_;  // what assistive technology was last told
  unsigned told_scrolls_;
};

}  // namespace console
