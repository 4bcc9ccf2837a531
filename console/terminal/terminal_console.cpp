#include "console/terminal/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/screen/keys.h"
#include "console/system/terminal_glyph.h"
#include "console/system/write_all.h"
#include "console/terminal/error_box.h"
#include "console/terminal/title_text.h"
#include "runtime/stop_program.h"

namespace console {

namespace {

// How long a lone ESC waits for more before it is the Escape key: a
// terminal sends a key's sequence in one burst, a person is far slower. Once
// more has come, a sequence or a character waits for its end however long
// a slow link pauses; so does everything inside a paste, whose end marker
// may come in pieces.
constexpr int kSettleMs = 30;

// The terminal's own title is pushed at the start and popped at the end.
constexpr const char* kSaveTitle = "\x1b[22;0t";
constexpr const char* kRestoreTitle = "\x1b[23;0t";

// While the console holds the terminal, a paste comes between markers.
constexpr const char* kBracketedPasteOn = "\x1b[?2004h";
constexpr const char* kBracketedPasteOff = "\x1b[?2004l";

// A paste ends at its end marker: a slow link may stall it for seconds. One
// whose end marker has not come after this long of quiet has ended.
constexpr int kPasteQuietMs = 10000;
// After this long of quiet in a paste, a break key that comes on its own is
// typed, not pasted: the way out of a paste whose end never comes.
constexpr int kPastePauseMs = 500;

// How often a console in the background that the terminal does not stop
// (SIGTTOU ignored) looks whether it is in the foreground again: a shell's
// `fg` gives no other sign.
constexpr int kForegroundLookMs = 100;

}  // namespace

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

void TerminalConsole::TakeTitle() { session_.TakeTitle(); }

int TerminalConsole::ReadBuf(Char* buffer, int size) {
  CreateWindow();
  line_.BeginLine(buffer, size);
  while (!line_.line_ended()) {
    FlushOrClose();
    const Input input = ReadInput(-1, [this](int key) { return Dispatch(key); });
    if (input == Input::kGone) session_.Close();
    if (input == Input::kInterrupt) runtime::StopAtBreak();  // SIGINT from outside is the break
  }
  // A line that needed no wait (typed ahead or pasted) leaves its echo to
  // go out with what follows: one write for many lines.
  return line_.FinishLine();
}

void TerminalConsole::WriteBuf(const ChannelBuffer& chars, int count) {
  CreateWindow();
  for (int i = 0; i < count; ++i) output_.Show(*session_.screen(), chars[i]);
}

// While the program runs on without waiting (a paste, keys typed ahead),
// the output goes out and the input is looked at once a turn: in large
// writes, and with few polls.
void TerminalConsole::HandleEvents() {
  if (!turns_.Due()) return;
  turns_.Given();
  FlushOrClose();
  for (;;) {
    const Input input = ReadInput(0, [this](int key) { return Dispatch(key); });
    if (input == Input::kGone) session_.Close();
    if (input == Input::kInterrupt) runtime::StopAtBreak();
    if (input == Input::kQuiet) return;
  }
}

void TerminalConsole::RunInactive() {
  if (session_.screen() == nullptr) return;
  session_.MakeInactive();
  DropHeldKeys();
  ShowTitle();
  output_.ShowHint(*session_.screen());
  hint_shown_ = true;
  bool closed = false;
  while (!closed && Flush()) {
    // Typed characters have no visible effect here; only closing counts.
    const Input input = ReadInput(-1, [&closed](int key) {
      closed = closed || key == kCloseKey;
      return true;
    });
    if (input == Input::kGone) break;
    if (input == Input::kInterrupt) ClearInterrupt();
  }
}

void TerminalConsole::ShowErrorBox(const char* text) {
  in_box_ = true;
  DropUnreadKeys();
  tcflush(STDIN_FILENO, TCIFLUSH);
  output_.EndLine();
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
    if (input == Input::kGone) break;
    if (input == Input::kInterrupt) ClearInterrupt();
  }
}

void TerminalConsole::EndProcess(int code) {
  GiveBack();
  std::_Exit(code);
}

template <class OnKey>
TerminalConsole::Input TerminalConsole::ReadInput(int timeout_ms, OnKey on_key) {
  if (held_key_ != kNoKey || burst_pos_ < burst_end_) return FeedBurst(on_key) ? Input::kAgain : Input::kQuiet;
  const bool settling = timeout_ms != 0 && decoder_.LoneEscape() && !paste_.pasting();
  const bool paste_waits = timeout_ms != 0 && paste_.pasting();
  const int paste_wait = paste_paused_ ? kPasteQuietMs - kPastePauseMs : kPastePauseMs;
  const int wait = settling ? kSettleMs : paste_waits ? paste_wait : timeout_ms;
  // In the background the terminal's input is the shell's: reading it would
  // stop the process just as the shell takes a `fg` typed for it, which
  // then finds the job running and sends no SIGCONT.
  const bool background = (wait != 0 || away_) && !KeepTerminal(wait != 0);
  const bool look_again = background && (wait < 0 || wait > kForegroundLookMs);
  switch (WaitReady(background ? -1 : STDIN_FILENO, POLLIN, look_again ? kForegroundLookMs : wait)) {
    case Ready::kSignal:
      return TakeSignal();
    case Ready::kTimeout:
      if (look_again) return Input::kAgain;  // the wait is not over
      if (settling) {
        if (const int key = decoder_.Settle(); key != kNoKey) on_key(key);
        return Input::kAgain;
      }
      if (!paste_waits) return Input::kQuiet;
      // A paste that pauses: once for a while, then for good.
      if (paste_paused_) {
        EndPaste();
      } else {
        paste_paused_ = true;
      }
      return Input::kAgain;
    case Ready::kYes:
      break;
  }
  return ReadBurst(on_key);
}

TerminalConsole::Input TerminalConsole::TakeSignal() {
  if (TakeSuspendRequest()) {
    Suspend();
    return Input::kAgain;
  }
  if (TakeContinued()) {
    Retake();
    return Input::kAgain;
  }
  if (CloseRequested()) return Input::kGone;
  ClearInterrupt();
  return Input::kInterrupt;
}

template <class OnKey>
TerminalConsole::Input TerminalConsole::ReadBurst(OnKey on_key) {
  const ssize_t got = read(STDIN_FILENO, burst_, sizeof burst_);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::kAgain;
  if (got <= 0) {
    terminal_gone_ = true;  // hung up, or no longer readable
    return Input::kGone;
  }
  burst_pos_ = 0;
  burst_end_ = static_cast<int>(got);
  const bool typed_break = paste_.pasting() && paste_paused_ && got == 1 && burst_[0] == kBreakKey;
  paste_paused_ = false;
  if (typed_break) {
    paste_.Drop();  // what came of the paste goes with the break
    burst_pos_ = burst_end_;
    on_key(kBreakKey);
    return Input::kAgain;
  }
  FeedBurst(on_key);
  return Input::kAgain;
}

// What comes between a paste's markers goes to the paste, whatever the
// console is doing: typed keys only reach `on_key`. A typed key that finds
// no room is held, and the rest of the burst with it (what was not read
// stays in the terminal's queue), until there is room: false. So is a
// paste's start while an earlier paste is still being typed.
template <class OnKey>
bool TerminalConsole::FeedBurst(OnKey on_key) {
  if (held_key_ == kPasteBeginKey) {
    if (line_.Queued()) return false;
    paste_.Take(held_key_, line_);
    held_key_ = kNoKey;
  } else if (held_key_ != kNoKey) {
    if (!on_key(held_key_)) return false;
    held_key_ = kNoKey;
  }
  while (burst_pos_ < burst_end_) {
    const int key = decoder_.Feed(burst_[burst_pos_++]);
    if (key == kNoKey) continue;
    if (key == kPasteBeginKey && !paste_.pasting() && line_.Queued()) {
      held_key_ = key;
      ActOnBreakAhead();
      return false;
    }
    const PasteRouter::Route route = paste_.Take(key, line_);
    if (route == PasteRouter::Route::kRefused) output_.Add("\a");
    if (route != PasteRouter::Route::kTyped) continue;
    if (!on_key(key)) {
      held_key_ = key;
      ActOnBreakAhead();
      return false;
    }
  }
  return true;
}

// The first break or close key typed in the bytes not yet taken, outside
// a paste.
TerminalConsole::Ahead TerminalConsole::BreakOrCloseAhead() const {
  KeyDecoder decoder = decoder_;
  bool pasting = paste_.pasting() || held_key_ == kPasteBeginKey;
  for (int pos = burst_pos_; pos < burst_end_;) {
    const int key = decoder.Feed(burst_[pos++]);
    if (key == kPasteBeginKey || key == kPasteEndKey) {
      pasting = key == kPasteBeginKey;
    } else if (!pasting && (key == kBreakKey || key == kCloseKey)) {
      return {key, pos, decoder};
    }
  }
  return {kNoKey, burst_end_, decoder};
}

// The break and close keys behind held keys act at once, as they would if
// there had been room; what was held before them goes, as the type-ahead
// goes with the break.
void TerminalConsole::ActOnBreakAhead() {
  const Ahead ahead = BreakOrCloseAhead();
  if (ahead.key == kNoKey) return;
  held_key_ = kNoKey;
  burst_pos_ = ahead.pos;
  decoder_ = ahead.decoder;
  Dispatch(ahead.key);
}

// Keys typed before the error box shows are no answer to it.
void TerminalConsole::DropUnreadKeys() {
  held_key_ = kNoKey;
  burst_pos_ = burst_end_;
  decoder_ = KeyDecoder(utf8_);
}

// Held keys were typed ahead for the dialogue: once it has ended, they go
// as the type-ahead does.
void TerminalConsole::DropHeldKeys() {
  if (held_key_ == kNoKey) return;
  held_key_ = kNoKey;
  burst_pos_ = burst_end_;
  decoder_ = KeyDecoder(utf8_);
}

void TerminalConsole::EndPaste() {
  paste_paused_ = false;
  if (paste_.End(line_) == PasteRouter::Route::kRefused) output_.Add("\a");
}

bool TerminalConsole::Dispatch(int key) {
  // The terminal's ways of sending Enter and Backspace.
  if (key == kLineFeedKey) key = kEnterKey;
  if (key == kEraseKey) key = kBackspaceKey;
  if (key == kCloseKey) session_.Close();
  const KeyboardLine::Action action = line_.Key(key);
  if (action == KeyboardLine::Action::kBreak) runtime::StopAtBreak();
  return action != KeyboardLine::Action::kNoRoom;
}

// SIGTSTP: as a full-screen program does, the terminal is given back as it
// was found before the process stops, and taken again when it continues.
void TerminalConsole::Suspend() {
  GiveBack();
  StopProcess();
  Retake();
}

// Continued, or back in the terminal's foreground: after Suspend, after a
// SIGSTOP that gave us no warning, or after a shell's `fg` of a job that ran
// on in the background, which sends no SIGCONT. The shell has had the
// terminal meanwhile and may have changed anything. From the background the
// terminal is not taken; the wait looks again.
void TerminalConsole::Retake() {
  if (raw_.held() ? !raw_.Reapply() : !raw_.Take(STDIN_FILENO)) {
    away_ = true;
    return;
  }
  away_ = false;
  output_.Add(kBracketedPasteOn);
  if (session_.screen() != nullptr && !title_pushed_) {
    output_.Add(kSaveTitle);
    title_pushed_ = true;
  }
  ArmCrashBytes();
  if (session_.screen() != nullptr) {
    ShowTitle();
    output_.RedrawRow(*session_.screen());
    if (hint_shown_) output_.ShowHint(*session_.screen());
  }
  Flush();
}

// False while in the background, where a wait for a key
// (`stop_in_background`) stops the process, as a program that takes the
// terminal is stopped, until the shell continues it. Back in the foreground, the shell had the terminal
// meanwhile and may have put back raw settings of its own saving while its
// title and bracketed paste are still its own: coming back is reason
// enough to take it again.
bool TerminalConsole::KeepTerminal(bool stop_in_background) {
  if (terminal_gone_) return true;
  if (!InForeground(STDIN_FILENO)) {
    away_ = true;
    if (stop_in_background) StopWhileInBackground(STDIN_FILENO);
    return false;
  }
  if (away_ || !raw_.held() || !raw_.StillRaw()) Retake();
  return true;
}

// The closing bytes and the settings: the cursor at the start of a fresh
// line, the hint gone, the terminal's title back.
void TerminalConsole::GiveBack() {
  if (hint_shown_) output_.EraseHint();
  output_.EndLine();
  if (raw_.held()) output_.Add(kBracketedPasteOff);
  if (title_pushed_) output_.Add(kRestoreTitle);
  title_pushed_ = false;
  Flush();
  raw_.Restore();
}

void TerminalConsole::CreateWindow() {
  if (!session_.CreateScreen()) return;
  output_.Add(kSaveTitle);
  title_pushed_ = true;
  ArmCrashBytes();
  ShowTitle();
}

// What a crash must still give back: a fresh line, bracketed paste off,
// the terminal's own title once ours was set.
void TerminalConsole::ArmCrashBytes() {
  RawTerminal::SetCrashBytes("\r\n", kBracketedPasteOff, title_pushed_ ? kRestoreTitle : "");
}

void TerminalConsole::ShowTitle() {
  char clean[ScreenSession::kShownTitleLength + 1];
  CleanTitle(session_.shown_title(), utf8_, clean);
  output_.Add("\x1b]2;");
  output_.Add(clean);
  output_.Add("\x1b\\");
}

// A terminal that is gone takes nothing more: the console ends at its next
// wait.
void TerminalConsole::Write(const char* bytes, int count) {
  if (!terminal_gone_) terminal_gone_ = !WriteAll(STDOUT_FILENO, bytes, count, this);
}

int TerminalConsole::InputDescriptor() const { return STDIN_FILENO; }

// While the terminal holds the output (XOFF, a stalled link), what is typed
// is still read, behind what waits in the burst: a close key in it outside
// a paste closes as SIGTERM does, so that the held output is given up after
// a while. The keys are taken in their turn once the output moves.
bool TerminalConsole::TakeInput() {
  std::memmove(burst_, burst_ + burst_pos_, static_cast<std::size_t>(burst_end_ - burst_pos_));
  burst_end_ -= burst_pos_;
  burst_pos_ = 0;
  if (burst_end_ == static_cast<int>(sizeof burst_)) return false;
  const ssize_t got = read(STDIN_FILENO, burst_ + burst_end_, sizeof burst_ - static_cast<std::size_t>(burst_end_));
  if (got <= 0) return false;  // a hang-up shows at the next read
  burst_end_ += static_cast<int>(got);
  if (!in_box_ && BreakOrCloseAhead().key == kCloseKey) RequestClose();
  return true;
}

bool TerminalConsole::Flush() {
  output_.Flush();
  return !terminal_gone_;
}

void TerminalConsole::FlushOrClose() {
  if (!Flush()) session_.Close();
}

}  // namespace console
