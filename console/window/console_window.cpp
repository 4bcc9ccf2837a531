#include "console/window/console_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "console/window/project_icon.h"

namespace console {

ConsoleWindow::ConsoleWindow(const Screen& screen, WindowEvents& events)
    : view_(new ScreenView(screen, events)), events_(events), destroy_watch_(*this, events) {
  QCoreApplication::instance()->installNativeEventFilter(&destroy_watch_);
  setWidget(view_);
  // The keyboard goes to the grid alone: a window or viewport that said it
  // had the focus would hide the grid from a screen reader's search for it.
  setFocusPolicy(Qt::NoFocus);
  // Around a grid smaller than the view, the grid's background, not the widget's.
  setBackgroundRole(QPalette::Base);
  setWindowIcon(ProjectIcon());
  resize(sizeHint());
}

QSize ConsoleWindow::sizeHint() const {
  const QSize whole = view_->size() + QSize(2 * frameWidth(), 2 * frameWidth());
  const QScreen* desktop = QGuiApplication::primaryScreen();
  return desktop != nullptr ? whole.boundedTo(desktop->availableSize()) : whole;
}

void ConsoleWindow::Follow(int first_row, int last_row) {
  view_->Touch(first_row, last_row);
  KeepCaretInView();
}

void ConsoleWindow::KeepCaretInView() {
  const QRect caret = view_->CaretCell();
  ensureVisible(caret.center().x(), caret.center().y(), caret.width(), caret.height());
}

// A grid that changed size (zoom) keeps the cursor in view.
bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool taken = QScrollArea::eventFilter(watched, event);
  if (watched == view_ && event->type() == QEvent::Resize) KeepCaretInView();
  return taken;
}

// The console decides what closing means; the window only reports it.
void ConsoleWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  events_.OnClose();
}

}  // namespace console
