#include "console/window/window_console.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <cstdlib>

#include "console/control_codes.h"
#include "console/screen_memory.h"
#include "console/window/console_window.h"
#include "runtime/stop_program.h"

namespace console {

namespace {

constexpr int kBreakKey = 3;
constexpr int kEnterKey = kCarriageReturn;

// The console's own place for its failures.
constexpr runtime::Place kScreenAllocation{runtime::kConsoleSegment, 0x0024};

}  // namespace

WindowConsole::WindowConsole(ProcessEnd end) : end_(end) {}

// A running program never gets here: its process ends with the console in
// place. A console that is let go takes its window and screen with it.
WindowConsole::~WindowConsole() {
  delete window_;
  delete screen_;
}

void WindowConsole::TakeTitle() { ProgramPath(title_); }

int WindowConsole::ReadBuf(Char* buffer, int size) {
  CreateWindow();
  LineEditor line(buffer, size - 2);
  line_ = &line;
  line_ended_ = false;
  while (!line_ended_ && !type_ahead_.empty()) EditLine(type_ahead_.Pop());
  while (!line_ended_) {
    // Keys edit the line as they arrive; what follows Enter is type-ahead.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ActOnRequests();
  }
  line_ = nullptr;
  return line.Finish();
}

void WindowConsole::WriteBuf(const Char* chars, int count) {
  CreateWindow();
  const Mark mark = MarkScreen();
  for (int i = 0; i < count; ++i) {
    if (screen_->Show(chars[i]) == Screen::Change::kBell) QApplication::beep();
  }
  Repaint(mark);
}

void WindowConsole::ProcessEvents() {
  QApplication::processEvents();
  ActOnRequests();
}

void WindowConsole::RunInactive() {
  if (window_ == nullptr) return;
  check_break_ = false;
  window_->setWindowTitle(QStringLiteral("(Inactive %1)").arg(QString::fromLocal8Bit(title_)));
  while (!close_requested_) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window_->hide();
}

void WindowConsole::ShowErrorBox(const char* text) {
  // No owner window and no caption of its own: the platform's default shows.
  QMessageBox box(QMessageBox::Critical, QString(), QString::fromLatin1(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void WindowConsole::EndProcess(int code) {
  end_(code);
  std::_Exit(code);  // an end that returned must not run on
}

int WindowConsole::CodeWhenGone() const {
  // Inactive, or showing the error box: the program is already ending.
  const bool stopping = !check_break_ || !runtime::ERRORADDR.IsNone();
  return stopping ? (runtime::EXITCODE & 0xFF) : runtime::kBreak;
}

void WindowConsole::OnKey(int key) {
  if (!check_break_) return;  // inactive: typed keys have no visible effect
  if (key == kBreakKey) {
    break_requested_ = true;
  } else if (line_ != nullptr && !line_ended_) {
    EditLine(key);
  } else {
    type_ahead_.Push(key);
  }
}

void WindowConsole::OnClose() { close_requested_ = true; }

void WindowConsole::CreateWindow() {
  if (window_ != nullptr) return;
  screen_ = AllocateScreen();
  if (screen_ == nullptr) runtime::StopProgram(runtime::kNoScreenMemory, kScreenAllocation);
  window_ = new ConsoleWindow(*screen_, *this);
  window_->setWindowTitle(QString::fromLocal8Bit(title_));
  window_->show();
  window_->view().setFocus();
}

void WindowConsole::EditLine(int key) {
  const Mark mark = MarkScreen();
  if (key == kEnterKey) {
    line_ended_ = true;
    screen_->Show(kCarriageReturn);
  } else {
    switch (line_->Feed(static_cast<Char>(key))) {
      case LineEditor::Effect::kAppended: screen_->Show(line_->last()); break;
      case LineEditor::Effect::kErased: screen_->EraseBack(); break;
      case LineEditor::Effect::kNone: return;
    }
  }
  Repaint(mark);
}

WindowConsole::Mark WindowConsole::MarkScreen() const { return {screen_->row(), screen_->scrolls()}; }

void WindowConsole::Repaint(Mark before) {
  const int row = screen_->row();
  if (screen_->scrolls() != before.scrolls) {
    window_->Follow(0, Screen::kRows - 1);
  } else {
    window_->Follow(std::min(before.row, row), std::max(before.row, row));
  }
}

void WindowConsole::ActOnRequests() {
  if (close_requested_) Close();
  if (break_requested_ && check_break_) runtime::StopProgram(runtime::kBreak, runtime::kNoPlace);
}

void WindowConsole::Close() {
  // The window goes with its screen; the exit procedure then finds none.
  delete window_;
  window_ = nullptr;
  delete screen_;
  screen_ = nullptr;
  runtime::StopProgram(runtime::kBreak, runtime::kNoPlace);
}

}  // namespace console
