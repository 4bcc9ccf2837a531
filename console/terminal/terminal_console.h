#pragma once

#include "console/screen/screen_console.h"
#include "console/system/program_path.h"
#include "console/system/signal_watch.h"
#include "console/system/terminal_glyph.h"
#include "console/terminal/raw_terminal.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_output.h"

namespace console {

/// The console at a keyboard in a terminal. The terminal is its window: it
/// is taken over at start-up and given back as it was at every end. Ctrl+C
/// is the break key and Ctrl+D the window's Close command. Signals are acted
/// on at the console's next wait: SIGINT is the break, SIGHUP, SIGTERM and
/// SIGQUIT close it, SIGTSTP gives the terminal back and stops, and SIGCONT
/// or coming back to the terminal's foreground takes it again.
class TerminalConsole final : public ScreenConsole, private TerminalSink, private InputWhileWaiting {
 public:
  TerminalConsole() : ScreenConsole(ProgramPath) {}

  /// Task start-up: takes the terminal over; false when it cannot.
  bool Start();

  void ShowErrorBox(const char* text) override;
  [[noreturn]] void EndProcess(int code) override;

 private:
  // What a look at the input decided.
  enum class Input {
    kAgain,      // keys came, or nothing ends the wait yet: look again
    kQuiet,      // nothing came, and nothing waits to be taken
    kGone,       // the terminal is gone, or a signal closes the console
    kInterrupt,  // SIGINT from outside: the break
  };

  void Opened() override;
  void Shown(Char code, Screen::Change change) override;
  void ErasedBack(Screen::Erased erased) override;
  void Beep() override { output_.Beep(); }
  void TakeEvents(bool wait) override;
  void StayInactive() override;

  template <class OnKey>
  Input ReadInput(int timeout_ms, OnKey on_key);
  // The typed key's input acted on: the break, or the console closed.
  Input ActOn(Input input);
  Input TakeSignal();
  template <class OnKey>
  Input TimerEnded(WaitEnd end, OnKey on_key);
  template <class OnKey>
  Input ReadBurst(OnKey on_key);
  template <class OnKey>
  bool Feed(OnKey on_key);
  bool Dispatch(int key);

  // Job control: the terminal given back and taken again.
  void Suspend();
  void Continued();
  void Retake();
  bool KeepTerminal(bool stop_in_background);
  void GiveBack();

  void ArmCrashBytes();
  void ShowTitle();

  void Write(const char* bytes, int count) override;
  int InputDescriptor() const override;
  bool TakeInput() override;
  bool Flush();
  void FlushOrClose();

  const bool utf8_ = LocaleIsUtf8();
  RawTerminal raw_;
  bool terminal_gone_ = false;
  bool title_pushed_ = false;  // the terminal's own title waits to be popped
  bool hint_shown_ = false;
  bool continued_ = false;  // continued since the terminal was last taken: to be taken again
  TerminalOutput output_{utf8_, *this};
  TerminalInput input_{utf8_, line(), output_};
};

}  // namespace console
