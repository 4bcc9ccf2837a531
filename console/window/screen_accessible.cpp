#include "console/window/screen_accessible.h"

#include <QAccessibleWidget>

#include <algorithm>

#include "console/screen/screen.h"
#include "console/window/console_window.h"
#include "console/window/screen_view.h"

namespace console {

namespace {

// With 80 columns this is 81, so offset 81 is row 1, column 0.
constexpr int kRowLength = Screen::kColumns + 1;  // each row ends with LF

class Accessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit Accessible(ScreenView* view) : QAccessibleWidget(view, QAccessible::Terminal), view_(view) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the text methods through this cast; without it only the plain widget interface
    // would be seen.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return view_->Text();
    return QAccessibleWidget::text(kind);
  }

  // The text interface. The selection is the mouse's; the screen reader
  // reads, it does not select.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return view_->CursorOffset(); }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return view_->Text().mid(start, end - start); }
  int characterCount() const override { return Screen::kRows * kRowLength; }
  QRect characterRect(int offset) const override {
    const int row = std::clamp(offset / kRowLength, 0, Screen::kRows - 1);
    // The LF at offset 80 has no cell of its own and gets the rectangle of column 79.
    const int column = std::clamp(offset % kRowLength, 0, Screen::kColumns - 1);
    const QRect cell = view_->Cell(row, column);
    return QRect(view_->mapToGlobal(cell.topLeft()), cell.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    int row, column;
    // CellAt clamps, so a point outside the grid gives the nearest cell's offset and never that of
    // an LF.
    view_->CellAt(view_->mapFromGlobal(point), row, column);
    return row * kRowLength + column;
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  ScreenView* view_;
};

}  // namespace

QAccessibleInterface* ScreenAccessible(const QString&, QObject* object) {
  if (auto* view = dynamic_cast<ScreenView*>(object); view != nullptr) return new Accessible(view);
  // The top-level window is a frame, as a screen reader expects: it speaks
  // the name of the active frame when it changes, as at the end.
  if (auto* window = dynamic_cast<ConsoleWindow*>(object); window != nullptr) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  return nullptr;
}

}  // namespace console
