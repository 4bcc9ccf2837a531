#include "console/terminal/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cstdlib>

#include "console/screen/keys.h"
#include "console/system/terminal_glyph.h"
#include "console/system/write_all.h"
#include "console/terminal/control_sequences.h"
#include "console/terminal/error_box.h"
#include "console/terminal/title_text.h"
#include "runtime/stop_program.h"

namespace console {

bool TerminalConsole::Start() {
  if (!IsControllingTerminal(STDIN_FILENO)) {
    constexpr char kNotControlling[] =
        "calc16: cannot take the terminal: it is not this process's controlling terminal "
        "(calc16 was started without one, by su -c or setsid, say)\n";
    WriteAll(STDERR_FILENO, kNotControlling, sizeof kNotControlling - 1);
    return false;
  }
  if (!WatchSignals() || !WatchJobControl()) return false;
  if (!raw_.Take(STDIN_FILENO)) return false;
  output_.Add(kBracketedPasteOn);
  ArmCrashBytes();
  return true;
}

void TerminalConsole::Opened() {
  output_.Add(kSaveTitle);
  title_pushed_ = true;
  ArmCrashBytes();
  ShowTitle();
}

void TerminalConsole::Shown(Char code, Screen::Change change) { output_.Show(*session().screen(), code, change); }

void TerminalConsole::ErasedBack(Screen::Erased erased) { output_.Erase(*session().screen(), erased); }

// Without a wait, the input is looked at until nothing more waits, and
// the output goes out in large writes.
void TerminalConsole::TakeEvents(bool wait) {
  FlushOrClose();
  const auto dispatch = [this](int key) { return Dispatch(key); };
  if (wait) {
    ActOn(ReadInput(-1, dispatch));
    return;
  }
  while (ActOn(ReadInput(0, dispatch)) != Input::kQuiet) {
  }
}

TerminalConsole::Input TerminalConsole::ActOn(Input input) {
  if (input == Input::kGone) session().Close();
  if (input == Input::kInterrupt) runtime::StopAtBreak();  // SIGINT from outside is the break
  return input;
}

void TerminalConsole::StayInactive() {
  ShowTitle();
  output_.ShowHint(*session().screen());
  hint_shown_ = true;
  bool closed = false;
  while (!closed && Flush()) {
    // Typed characters have no visible effect here; only closing counts.
    const Input input = ReadInput(-1, [&closed](int key) {
      closed = closed || key == kCloseKey;
      return true;
    });
    if (input == Input::kGone) break;  // a SIGINT here was taken, and does nothing
  }
}

void TerminalConsole::ShowErrorBox(const char* text) {
  input_.DropUnread();  // keys typed before the box shows are no answer to it
  tcflush(STDIN_FILENO, TCIFLUSH);
  // A check fails at the start of a line: after the Enter of an entry, or
  // before anything was shown when there is no screen.
  if (!Flush()) return;
  char box[kErrorBoxBytes];
  winsize size = {};
  const bool sized = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
  output_.Add(box, DrawErrorBox(text, utf8_, sized ? size.ws_col : Screen::kColumns, box));
  bool dismissed = false;
  while (!dismissed && Flush()) {
    const Input input = ReadInput(-1, [&dismissed](int key) {
      dismissed = dismissed || key == kEnterKey || key == text::kBlank || key == kEscapeKey;
      return true;
    });
    if (input == Input::kGone) break;  // a SIGINT here was taken, and does nothing
  }
}

void TerminalConsole::EndProcess(int code) {
  GiveBack();
  std::_Exit(code);
}

template <class OnKey>
TerminalConsole::Input TerminalConsole::ReadInput(int timeout_ms, OnKey on_key) {
  if (input_.Unread()) return Feed(on_key) ? Input::kAgain : Input::kQuiet;
  // In the background the terminal's input is the shell's: reading it would
  // stop the process just as the shell takes a `fg` typed for it, which
  // then finds the job running and sends no SIGCONT.
  const bool background = !KeepTerminal(timeout_ms != 0);
  const NextWait wait = ChooseWait(timeout_ms, input_.State(background));
  switch (WaitReady(wait.watch_terminal ? STDIN_FILENO : kNoDescriptor, POLLIN, wait.ms)) {
    case Ready::kSignal:
      return TakeSignal();
    case Ready::kTimeout:
      return TimerEnded(wait.end, on_key);
    case Ready::kYes:
      return ReadBurst(on_key);
  }
  return Input::kAgain;
}

// The wait's time is up: the one asked for ends the look, a timer of the
// console's own makes it look again.
template <class OnKey>
TerminalConsole::Input TerminalConsole::TimerEnded(WaitEnd end, OnKey on_key) {
  switch (end) {
    case WaitEnd::kAsked:
      return Input::kQuiet;
    case WaitEnd::kPastePause:
    case WaitEnd::kPasteQuiet:
      input_.PasteTimerEnded();
      return Input::kAgain;
    case WaitEnd::kSettle:
      if (const int key = input_.Settle(); key != kNoKey) on_key(key);
      return Input::kAgain;
    case WaitEnd::kForegroundLook:
      return Input::kAgain;
  }
  return Input::kAgain;
}

TerminalConsole::Input TerminalConsole::TakeSignal() {
  if (TakeSuspendRequest()) {
    Suspend();
    return Input::kAgain;
  }
  if (TakeContinued()) {
    Continued();
    return Input::kAgain;
  }
  if (CloseRequested()) return Input::kGone;
  ClearInterrupt();
  return Input::kInterrupt;
}

// What a burst brings is fed at the next look, which finds it unread. A
// read that fails ends the console: nothing waits for the terminal again.
template <class OnKey>
TerminalConsole::Input TerminalConsole::ReadBurst(OnKey on_key) {
  const TerminalInput::Read read = input_.ReadBurst(STDIN_FILENO);
  if (read == TerminalInput::Read::kGone) return Input::kGone;
  if (read == TerminalInput::Read::kTypedBreak) on_key(kBreakKey);
  return Input::kAgain;
}

// A typed key that finds no room is held, and the rest of the burst with
// it (what was not read stays in the terminal's queue), until there is
// room: false. A break or close key behind it acts at once.
template <class OnKey>
bool TerminalConsole::Feed(OnKey on_key) {
  const TerminalInput::Fed fed = input_.Feed(on_key);
  if (fed == TerminalInput::Fed::kHeld) {
    if (const int key = input_.TakeKeyAhead(); key != kNoKey) Dispatch(key);
  }
  return fed == TerminalInput::Fed::kAll;
}

bool TerminalConsole::Dispatch(int key) {
  // The terminal's ways of sending Enter and Backspace.
  if (key == kLineFeedKey) key = kEnterKey;
  if (key == kEraseKey) key = kBackspaceKey;
  if (key == kCloseKey) session().Close();
  const KeyboardLine::Action action = line().Key(key);
  if (action == KeyboardLine::Action::kBreak) runtime::StopAtBreak();
  return action != KeyboardLine::Action::kNoRoom;
}

// What a crash must still give back: a fresh line, bracketed paste off,
// the terminal's own title once ours was set.
void TerminalConsole::ArmCrashBytes() {
  RawTerminal::SetCrashBytes("\r\n", kBracketedPasteOff, title_pushed_ ? kRestoreTitle : "");
}

void TerminalConsole::ShowTitle() {
  char clean[CleanTitleText::extent];
  CleanTitle(session().shown_title(), utf8_, clean);
  output_.Add("\x1b]2;");
  output_.Add(clean);
  output_.Add("\x1b\\");
}

// A terminal that is gone takes nothing more: the console ends at its next
// wait.
void TerminalConsole::Write(const char* bytes, int count) {
  if (!terminal_gone_) terminal_gone_ = !WriteAll(STDOUT_FILENO, bytes, count, this);
}

// In the background the terminal's input is the shell's, and reading it
// would stop the process: a write held there watches no input.
int TerminalConsole::InputDescriptor() const { return InForeground(STDIN_FILENO) ? STDIN_FILENO : kNoDescriptor; }

// While the terminal holds the output (XOFF, a stalled link), what is typed
// is still read, behind what waits in the burst: a close key in it outside
// a paste closes as SIGTERM does, so that the held output is given up after
// a while, also while the error box is drawn. The keys are taken in their
// turn once the output moves.
bool TerminalConsole::TakeInput() {
  if (!input_.ReadBehind(STDIN_FILENO)) return false;
  if (input_.CloseKeyAhead()) RequestClose();
  return true;
}

bool TerminalConsole::Flush() {
  output_.Flush();
  return !terminal_gone_;
}

void TerminalConsole::FlushOrClose() {
  if (!Flush()) session().Close();
}

}  // namespace console
