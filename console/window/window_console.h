#pragma once

#include "console/screen/screen.h"
#include "console/screen/screen_console.h"
#include "console/window/screen_view.h"

class QMessageBox;
class QSocketNotifier;

namespace console {

class ConsoleWindow;

/// The console as a desktop window of its own. Qt's event handlers only
/// record what happened; the console acts on it once Qt has returned, so
/// the program is never stopped from inside a Qt frame.
class WindowConsole final : public ScreenConsole, public WindowEvents {
 public:
  using ProcessEnd = void (*)(int code);

  /// Needs the application object; `end` ends the process.
  explicit WindowConsole(ProcessEnd end);
  ~WindowConsole();
  WindowConsole(const WindowConsole&) = delete;
  WindowConsole& operator=(const WindowConsole&) = delete;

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
  const Screen* screen() const { return session().screen(); }

 private:
  // SIGINT is the break; SIGHUP, SIGTERM and SIGQUIT close the window.
  void OnSignal();

  void Opened() override;
  // The rows that changed since `before`, all of them once the text moved up.
  void Redraw(Mark before) override;
  void Beep() override;
  void TakeEvents(bool wait) override;
  void StayInactive() override;

  void ActOnRequests();
  [[noreturn]] void Close();

  ProcessEnd end_;
  ConsoleWindow* window_ = nullptr;
  bool break_requested_ = false;
  bool close_requested_ = false;
  QSocketNotifier* signals_ = nullptr;  // while signals are watched
  QMessageBox* box_ = nullptr;          // while the error box is shown
};

}  // namespace console
