#pragma once

#include <QScrollArea>

#include "console/screen/screen.h"
#include "console/window/destroy_watch.h"
#include "console/window/screen_view.h"

namespace console {

/// The console's top-level window: the screen in a scroll area, sized for
/// the whole screen where the desktop allows; scroll bars show only when the
/// window is smaller than the screen.
class ConsoleWindow final : public QScrollArea {
 public:
  ConsoleWindow(const Screen& screen, WindowEvents& events);

  ScreenView& view() { return *view_; }

  /// Repaints the rows that changed and keeps the cursor in view.
  void Follow(int first_row, int last_row);

  /// The whole screen, where the desktop allows; it follows the font's size.
  QSize sizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeepCaretInView();

  ScreenView* view_;
  WindowEvents& events_;
  DestroyWatch destroy_watch_;
};

}  // namespace console
