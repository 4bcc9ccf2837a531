#pragma once

#include "console/console.h"
#include "console/screen/event_turns.h"
#include "console/screen/keyboard_line.h"
#include "console/screen/screen.h"
#include "console/window/screen_view.h"

class QMessageBox;
class QSocketNotifier;

namespace console {

class ConsoleWindow;

/// The console as a desktop window of its own. Qt's event handlers only
/// record what happened; the console acts on it once Qt has returned, so
/// the program is never stopped from inside a Qt frame.
class WindowConsole final : public Console, public WindowEvents, private LineEcho {
 public:
  using ProcessEnd = void (*)(int code);

  /// Needs the application object; `end` ends the process.
  explicit WindowConsole(ProcessEnd end);
  ~WindowConsole();
  WindowConsole(const WindowConsole&) = delete;
  WindowConsole& operator=(const WindowConsole&) = delete;

  void TakeTitle() override;
  int ReadBuf(Char* buffer, int size) override;
  void WriteBuf(const ChannelBuffer& chars, int count) override;
  void HandleEvents() override;
  void RunInactive() override;
  void ShowErrorBox(const char* text) override;
  [[noreturn]] void EndProcess(int code) override;

  /// The exit code for the window going away now: 255 while the dialogue
  /// runs, the code of the end under way once the program is stopping.
  int CodeWhenGone() const;

  void OnKey(int key) override;
  void OnClose() override;
  void OnPasteBegin() override;
  bool OnPasteCharacter(char32_t character) override;
  void OnPasteEnd(bool whole) override;

  /// The window, once the first prompt has created it; for tests.
  ConsoleWindow* window() const { return window_; }
  const Screen* screen() const { return session_.screen(); }

 private:
  // Where the cursor was and how often the text had moved up, before a change.
  struct Mark {
    int row;
    unsigned scrolls;
  };

  // SIGINT is the break; SIGHUP, SIGTERM and SIGQUIT close the window.
  void OnSignal();

  void Typed(Screen& screen, Char code) override;
  void Erased(Screen& screen) override;
  void LineEnded(Screen& screen) override;

  void CreateWindow();
  Mark MarkScreen() const;
  void Repaint(Mark before);
  void ActOnRequests();
  [[noreturn]] void Close();

  ProcessEnd end_;
  ScreenSession session_;
  KeyboardLine line_{*this, session_};
  ConsoleWindow* window_ = nullptr;
  bool break_requested_ = false;
  bool close_requested_ = false;
  QSocketNotifier* signals_ = nullptr;  // while signals are watched
  QMessageBox* box_ = nullptr;          // while the error box is shown
  EventTurns turns_;
};

}  // namespace console
