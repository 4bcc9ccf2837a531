#include "console/screen/screen_console.h"

#include "text/control_codes.h"

namespace console {

void ScreenConsole::TakeTitle() {
  char path[kTitleLength + 1];
  program_file_(path, sizeof path);
  session_.TakeTitle(path);
}

int ScreenConsole::ReadBuf(Char* buffer, int size) {
  CreateWindow();
  line_.BeginLine(buffer, size);
  while (!line_.line_ended()) {
    // Keys edit the line as they arrive; what follows Enter is type-ahead.
    Turn(true);
  }
  // A line that needed no wait (typed ahead or pasted) leaves its echo to
  // go out with what follows.
  return line_.FinishLine();
}

void ScreenConsole::WriteBuf(const ChannelBuffer& chars, int count) {
  CreateWindow();
  Screen& screen = *session_.screen();
  const Mark before = MarkScreen();
  for (int i = 0; i < count; ++i) Shown(chars[i], screen.Show(chars[i]));
  Redraw(before);
}

// While the program runs on without waiting (a paste, keys typed ahead),
// the front end draws and its input is looked at once a turn: in large
// writes, and with few looks.
void ScreenConsole::HandleEvents() {
  if (turns_.Due()) Turn(false);
}

void ScreenConsole::RunInactive() {
  if (session_.screen() == nullptr) return;
  session_.MakeInactive();
  StayInactive();
}

void ScreenConsole::Turn(bool wait) {
  TakeEvents(wait);
  turns_.Given();
}

void ScreenConsole::CreateWindow() {
  if (session_.CreateScreen()) Opened();
}

void ScreenConsole::Typed(Screen& screen, Char code) {
  const Mark before = MarkScreen();
  Shown(code, screen.Show(code));
  Redraw(before);
}

void ScreenConsole::Erased(Screen& screen) {
  const Mark before = MarkScreen();
  ErasedBack(screen.EraseBack());
  Redraw(before);
}

void ScreenConsole::LineEnded(Screen& screen) { Typed(screen, text::kCarriageReturn); }

}  // namespace console
