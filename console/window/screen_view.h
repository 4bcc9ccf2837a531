#pragma once

#include <QFont>
#include <QWidget>

#include "console/screen.h"

namespace console {

/// Receives what the user does in the console window.
class WindowEvents {
 public:
  virtual void OnKey(int key) = 0;
  virtual void OnClose() = 0;

 protected:
  ~WindowEvents() = default;
};

/// The 80 x 25 character grid: each character in its own cell of a
/// fixed-pitch font, and a caret under the cursor. It paints the screen it
/// is given and hands every key to the console; Tab and Backspace stay here.
class ScreenView final : public QWidget {
 public:
  ScreenView(const Screen& screen, WindowEvents& events);

  /// The rows that changed since the last call, repainted on the next paint.
  void Touch(int first_row, int last_row);
  /// The caret's cell, in widget coordinates.
  QRect CaretCell() const;
  const QFont& screen_font() const { return font_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QRect Cell(int row, int column) const;

  const Screen& screen_;
  WindowEvents& events_;
  QFont font_;
  int cell_width_;
  int cell_height_;
  int ascent_;
  int caret_row_ = 0;
  int caret_column_ = 0;
};

}  // namespace console
