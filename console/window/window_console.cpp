#include "console/window/window_console.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>

#include "console/screen/keys.h"
#include "console/system/signal_watch.h"
#include "console/window/console_window.h"
#include "runtime/stop_program.h"
#include "text/control_codes.h"
#include "text/cp1252.h"

namespace console {

WindowConsole::WindowConsole(ProcessEnd end) : end_(end) {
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

void WindowConsole::TakeTitle() { session_.TakeTitle(); }

int WindowConsole::ReadBuf(Char* buffer, int size) {
  CreateWindow();
  line_.BeginLine(buffer, size);
  while (!line_.line_ended()) {
    // Keys edit the line as they arrive; what follows Enter is type-ahead.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ActOnRequests();
  }
  return line_.FinishLine();
}

void WindowConsole::WriteBuf(const ChannelBuffer& chars, int count) {
  CreateWindow();
  const Mark mark = MarkScreen();
  for (int i = 0; i < count; ++i) {
    if (session_.screen()->Show(chars[i]) == Screen::Change::kBeep) QApplication::beep();
  }
  Repaint(mark);
}

void WindowConsole::HandleEvents() {
  if (!turns_.Due()) return;
  QApplication::processEvents();
  turns_.Given();
  ActOnRequests();
}

void WindowConsole::RunInactive() {
  if (window_ == nullptr) return;
  session_.MakeInactive();
  window_->setWindowTitle(QString::fromLocal8Bit(session_.shown_title()));
  // The title is the window's name: a screen reader hears the change, and
  // the description says what is left to do.
  window_->setAccessibleDescription(QApplication::translate("WindowConsole", "calc16 ended: close the window to end"));
  QAccessibleEvent renamed(window_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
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
  const bool stopping = session_.inactive() || !runtime::ERRORADDR.IsNone();
  return stopping ? (runtime::EXITCODE & 0xFF) : runtime::kBreak;
}

void WindowConsole::OnKey(int key) {
  if (line_.Key(key) == KeyboardLine::Action::kBreak) break_requested_ = true;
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

void WindowConsole::OnPasteBegin() { line_.BeginPaste(); }

bool WindowConsole::OnPasteCharacter(char32_t character) {
  const int key = text::KeyOfCharacter(character);
  return key < 0 || line_.PasteKey(key);
}

void WindowConsole::OnPasteEnd(bool whole) {
  if (!whole) line_.RefusePaste();
  if (!line_.EndPaste()) QApplication::beep();  // too large, or not had whole, or no memory: refused
}

void WindowConsole::CreateWindow() {
  if (!session_.CreateScreen()) return;
  window_ = new ConsoleWindow(*session_.screen(), *this);
  window_->setWindowTitle(QString::fromLocal8Bit(session_.shown_title()));
  window_->show();
  window_->view().setFocus();
}

void WindowConsole::Typed(Screen& screen, Char code) {
  const Mark mark = MarkScreen();
  screen.Show(code);
  Repaint(mark);
}

void WindowConsole::Erased(Screen& screen) {
  const Mark mark = MarkScreen();
  screen.EraseBack();
  Repaint(mark);
}

void WindowConsole::LineEnded(Screen& screen) { Typed(screen, text::kCarriageReturn); }

WindowConsole::Mark WindowConsole::MarkScreen() const {
  return {session_.screen()->row(), session_.screen()->scrolls()};
}

void WindowConsole::Repaint(Mark before) {
  const int row = session_.screen()->row();
  if (session_.screen()->scrolls() != before.scrolls) {
    window_->Follow(0, Screen::kRows - 1);
  } else {
    window_->Follow(std::min(before.row, row), std::max(before.row, row));
  }
}

void WindowConsole::ActOnRequests() {
  if (close_requested_) Close();
  if (break_requested_ && !session_.inactive()) runtime::StopAtBreak();
}

void WindowConsole::Close() {
  delete window_;
  window_ = nullptr;
  session_.Close();
}

}  // namespace console
