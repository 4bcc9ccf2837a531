// Job control: the terminal given back as it was found, and taken again
// when the shell gives it back.
#include <unistd.h>

#include "console/system/signal_watch.h"
#include "console/terminal/control_sequences.h"
#include "console/terminal/terminal_console.h"

namespace console {

// SIGTSTP: as a full-screen program does, the terminal is given back as it
// was found before the process stops. Once it continues, the next look in
// the foreground finds the terminal not held, and takes it again.
void TerminalConsole::Suspend() {
  GiveBack();
  StopProcess();
}

// Continued: after Suspend, after a SIGSTOP that gave us no warning, or
// with `bg`. The shell has had the terminal meanwhile and may have changed
// anything, settings, title and bracketed paste: it is taken again once it
// is ours, at the next look in the foreground. A shell's `fg` of a job that
// ran on in the background sends no SIGCONT; that look finds it too.
void TerminalConsole::Continued() { continued_ = true; }

// Takes the terminal again; when it cannot be had, the next look tries again.
void TerminalConsole::Retake() {
  if (raw_.held() ? !raw_.Reapply() : !raw_.Take(STDIN_FILENO)) return;
  continued_ = false;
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
// terminal is stopped, until the shell continues it. A process put in the
// background without a stop is stopped as it next reads or waits, and so
// continued too. In the foreground the terminal is taken again after a
// continue, or when its settings are no longer ours.
bool TerminalConsole::KeepTerminal(bool stop_in_background) {
  if (terminal_gone_) return true;
  if (!InForeground(STDIN_FILENO)) {
    if (stop_in_background) StopWhileInBackground(STDIN_FILENO);
    return false;
  }
  if (continued_ || !raw_.held() || !raw_.StillRaw()) Retake();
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
