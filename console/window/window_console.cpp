#include "console/window/window_console.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>

#include "console/screen/keys.h"
#include "console/system/program_path.h"
#include "console/system/signal_watch.h"
#include "console/window/console_window.h"
#include "runtime/stop_program.h"
#include "text/control_codes.h"
#include "text/cp1252.h"

namespace console {

WindowConsole::WindowConsole(ProcessEnd end) : ScreenConsole(ProgramPath), end_(end) {
  if (const int fd = SignalDescriptor(); fd >= 0) {
    signals_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(signals_, &QSocketNotifier::activated, [this] { OnSignal(); });
  }
}

// A running program never gets here: its process ends with the console in
// place. A console that is let go takes its window (and its keyboard
// line the screen) with it.
WindowConsole::~WindowConsole() {
  delete signals_;
  delete window_;
}

void WindowConsole::Opened() {
  window_ = new ConsoleWindow(*session().screen(), *this);
  window_->setWindowTitle(QString::fromLocal8Bit(session().shown_title()));
  window_->show();
  window_->view().setFocus();
}

void WindowConsole::Redraw(Mark before) {
  const int row = session().screen()->row();
  if (session().screen()->scrolls() != before.scrolls) {
    window_->Follow(0, Screen::kRows - 1);
  } else {
    window_->Follow(std::min(before.row, row), std::max(before.row, row));
  }
}

void WindowConsole::Beep() { QApplication::beep(); }

void WindowConsole::TakeEvents(bool wait) {
  QApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  ActOnRequests();
}

void WindowConsole::StayInactive() {
  window_->setWindowTitle(QString::fromLocal8Bit(session().shown_title()));
  // The title is the window's name, and the description says what is left
  // to do. A screen reader hears the hint: the name change reaches it as
  // the window itself, not its new name.
  const QString hint = QApplication::translate("WindowConsole", "calc16 ended: close the window to end");
  window_->setAccessibleDescription(hint);
  QAccessibleEvent renamed(window_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  window_->view().ShowHint(' ' + hint + ' ');
  while (!close_requested_) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window_->hide();
}

void WindowConsole::ShowErrorBox(const char* text) {
  // No owner window and no caption of its own: the platform's default shows.
  QMessageBox box(QMessageBox::Critical, QString(), QString::fromLatin1(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box_ = &box;
  if (!close_requested_) box.exec();
  box_ = nullptr;
}

void WindowConsole::EndProcess(int code) {
  end_(code);
  std::_Exit(code);  // an end that returned must not run on
}

int WindowConsole::CodeWhenGone() const {
  // Inactive, or showing the error box: the program is already ending.
  const bool stopping = session().inactive() || !runtime::ERRORADDR.IsNone();
  return stopping ? (runtime::EXITCODE & 0xFF) : runtime::kBreak;
}

void WindowConsole::OnKey(int key) {
  if (line().Key(key) == KeyboardLine::Action::kBreak) break_requested_ = true;
}

void WindowConsole::OnClose() { close_requested_ = true; }

void WindowConsole::OnSignal() {
  TakeSignalWakeUps();
  if (Interrupted()) {
    ClearInterrupt();
    OnKey(kBreakKey);
  }
  if (CloseRequested()) {
    OnClose();
    if (box_ != nullptr) box_->done(QMessageBox::Ok);  // the box goes with the window
  }
}

void WindowConsole::OnPasteBegin() { line().BeginPaste(); }

bool WindowConsole::OnPasteCharacter(char32_t character) {
  const int key = text::KeyOfCharacter(character);
  return key < 0 || line().PasteKey(key);
}

void WindowConsole::OnPasteEnd(bool whole) {
  if (!whole) line().RefusePaste();
  if (!line().EndPaste()) Beep();  // too large, or not had whole, or no memory: refused
}

void WindowConsole::ActOnRequests() {
  if (close_requested_) Close();
  if (break_requested_ && !session().inactive()) runtime::StopAtBreak();
}

void WindowConsole::Close() {
  delete window_;
  window_ = nullptr;
  session().Close();
}

}  // namespace console
