// Job control: the terminal given back as it was found, and taken again
// when the shell gives it back.
#include <unistd.h>

#include "console/system/signal_watch.h"
#include "console/terminal/control_sequences.h"
#include "console/terminal/terminal_console.h"

namespace console {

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
  if (session().screen() != nullptr && !title_pushed_) {
    output_.Add(kSaveTitle);
    title_pushed_ = true;
  }
  // The bytes a crash gives back are those armed before: they change only
  // with the title pushed, which is as it was before the terminal was given back.
  if (session().screen() != nullptr) {
    ShowTitle();
    output_.RedrawRow(*session().screen());
    if (hint_shown_) output_.ShowHint(*session().screen());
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

}  // namespace console
