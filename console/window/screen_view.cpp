#include "console/window/screen_view.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

#include "console/cp1252.h"
#include "console/keys.h"
#include "console/window/key_mapping.h"

namespace console {

namespace {
constexpr int kCaretHeight = 2;
}  // namespace

ScreenView::ScreenView(const Screen& screen, WindowEvents& events)
    : screen_(screen), events_(events), font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
  const QFontMetrics metrics(font_);
  cell_width_ = metrics.horizontalAdvance(QLatin1Char('M'));
  cell_height_ = metrics.height();
  ascent_ = metrics.ascent();
  setFixedSize(cell_width_ * Screen::kColumns, cell_height_ * Screen::kRows);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void ScreenView::Touch(int first_row, int last_row) {
  // The old caret's cell too, as the caret may have left it.
  update(Cell(caret_row_, caret_column_));
  update(QRect(0, first_row * cell_height_, width(), (last_row - first_row + 1) * cell_height_));
  caret_row_ = screen_.row();
  caret_column_ = screen_.column();
  update(Cell(caret_row_, caret_column_));
}

QRect ScreenView::CaretCell() const { return Cell(screen_.row(), screen_.column()); }

QRect ScreenView::Cell(int row, int column) const {
  return {column * cell_width_, row * cell_height_, cell_width_, cell_height_};
}

void ScreenView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setFont(font_);
  const QRect area = event->rect();
  painter.fillRect(area, palette().base());
  painter.setPen(palette().text().color());
  const int first_row = std::max(0, area.top() / cell_height_);
  const int last_row = std::min(Screen::kRows - 1, area.bottom() / cell_height_);
  const int first_column = std::max(0, area.left() / cell_width_);
  const int last_column = std::min(Screen::kColumns - 1, area.right() / cell_width_);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      const Char code = screen_.cell(row, column);
      if (code == ' ') continue;
      const char32_t character = UnicodeOf(code);
      painter.drawText(column * cell_width_, row * cell_height_ + ascent_,
                       QString::fromUcs4(&character, 1));
    }
  }
  const QRect caret = Cell(screen_.row(), screen_.column());
  painter.fillRect(caret.left(), caret.bottom() - kCaretHeight + 1, caret.width(), kCaretHeight,
                   palette().text());
}

void ScreenView::keyPressEvent(QKeyEvent* event) {
  const int key = KeyOf(*event);
  if (key != kNoKey) events_.OnKey(key);
  event->accept();
}

// Tab never moves the focus away from the screen.
bool ScreenView::focusNextPrevChild(bool) { return false; }

}  // namespace console
