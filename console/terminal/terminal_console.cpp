#include "console/terminal/terminal_console.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include "console/control_codes.h"
#include "console/screen_memory.h"
#include "console/signal_watch.h"
#include "console/terminal/error_box.h"
#include "console/terminal/line_echo.h"
#include "console/terminal/title_text.h"
#include "console/write_all.h"
#include "runtime/stop_program.h"

namespace console {

namespace {

constexpr int kBreakKey = 3;  // Ctrl+C
constexpr int kCloseKey = 4;  // Ctrl+D
constexpr int kEnterKey = kCarriageReturn;
// Keys typed before start-up pass the terminal's line mode, which turns
// Enter into a line feed; Ctrl+J sends one too.
constexpr int kLineFeedKey = kLineFeed;

// How long a half-sent escape sequence may wait for its next byte: a
// terminal sends one in a single burst, a person is far slower.
constexpr int kSettleMs = 30;

// The console's own place for its failures.
constexpr runtime::Place kScreenAllocation{runtime::kConsoleSegment, 0x0012};

// The terminal's own title is pushed at the start and popped at the end.
constexpr const char* kSaveTitle = "\x1b[22;0t";
constexpr const char* kRestoreTitle = "\x1b[23;0t";

}  // namespace

bool TerminalConsole::Start() {
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);
  output_ = TerminalOutput(utf8_);
  if (!WatchSignals()) return false;
  return guard_.Take(STDIN_FILENO);
}

void TerminalConsole::TakeTitle() { ProgramPath(title_); }

int TerminalConsole::ReadBuf(Char* buffer, int size) {
  CreateWindow();
  LineEditor line(buffer, size - 2);
  line_ = &line;
  line_ended_ = false;
  while (!line_ended_ && !type_ahead_.empty()) EditLine(type_ahead_.Pop());
  while (!line_ended_) {
    FlushOrClose();
    switch (ReadInput(-1, [this](int key) { Dispatch(key); })) {
      case Input::kGone: Close();
      case Input::kInterrupt: Break();  // SIGINT from outside is the break
      case Input::kKeys:
      case Input::kQuiet: break;
    }
  }
  line_ = nullptr;
  FlushOrClose();
  return line.Finish();
}

void TerminalConsole::WriteBuf(const Char* chars, int count) {
  CreateWindow();
  for (int i = 0; i < count; ++i) {
    MakeRoom();
    output_.Show(*screen_, chars[i]);
  }
}

void TerminalConsole::ProcessEvents() {
  FlushOrClose();
  for (;;) {
    switch (ReadInput(0, [this](int key) { Dispatch(key); })) {
      case Input::kGone: Close();
      case Input::kInterrupt: Break();
      case Input::kKeys: continue;
      case Input::kQuiet: return;
    }
  }
}

void TerminalConsole::RunInactive() {
  if (screen_ == nullptr) return;
  check_break_ = false;
  SetTitle("(Inactive ", ")");
  bool closed = false;
  while (!closed && Flush()) {
    // Typed characters have no visible effect here; only closing counts.
    const Input input = ReadInput(-1, [&closed](int key) { closed = closed || key == kCloseKey; });
    if (input == Input::kGone) break;
    if (input == Input::kInterrupt) ClearInterrupt();
  }
}

void TerminalConsole::ShowErrorBox(const char* text) {
  output_.EndLine();
  if (!Flush()) return;
  char box[kErrorBoxBytes];
  output_.Add(box, DrawErrorBox(text, utf8_, box));
  bool dismissed = false;
  while (!dismissed && Flush()) {
    const Input input = ReadInput(-1, [&dismissed](int key) {
      dismissed = dismissed || key == kEnterKey || key == ' ' || key == KeyDecoder::kEscapeKey;
    });
    if (input == Input::kGone) break;
    if (input == Input::kInterrupt) ClearInterrupt();
  }
}

void TerminalConsole::EndProcess(int code) {
  output_.EndLine();
  if (title_set_) output_.Add(kRestoreTitle);
  Flush();
  guard_.Restore();
  std::_Exit(code);
}

template <class OnKey>
TerminalConsole::Input TerminalConsole::ReadInput(int timeout_ms, OnKey on_key) {
  const bool settling = timeout_ms != 0 && decoder_.Pending();
  switch (WaitReady(STDIN_FILENO, POLLIN, settling ? kSettleMs : timeout_ms)) {
    case Ready::kSignal:
      if (CloseRequested()) return Input::kGone;
      ClearInterrupt();
      return Input::kInterrupt;
    case Ready::kTimeout:
      if (!settling) return Input::kQuiet;
      if (const int key = decoder_.Settle(); key != KeyDecoder::kNoKey) on_key(key);
      return Input::kKeys;
    case Ready::kYes:
      break;
  }
  unsigned char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::kKeys;
  if (got <= 0) {
    terminal_gone_ = true;  // hung up, or no longer readable
    return Input::kGone;
  }
  for (ssize_t i = 0; i < got; ++i) {
    if (const int key = decoder_.Feed(bytes[i]); key != KeyDecoder::kNoKey) on_key(key);
  }
  return Input::kKeys;
}

void TerminalConsole::Dispatch(int key) {
  if (key == kLineFeedKey) key = kEnterKey;
  if (key == kBreakKey) {
    if (check_break_) Break();
  } else if (key == kCloseKey) {
    Close();
  } else if (line_ != nullptr && !line_ended_) {
    EditLine(key);
  } else {
    type_ahead_.Push(key);
  }
}

void TerminalConsole::EditLine(int key) {
  MakeRoom();
  line_ended_ = EchoKey(key, *line_, *screen_, output_);
}

void TerminalConsole::CreateWindow() {
  if (screen_ != nullptr) return;
  screen_ = AllocateScreen();
  if (screen_ == nullptr) runtime::StopProgram(runtime::kNoScreenMemory, kScreenAllocation);
  output_.Add(kSaveTitle);
  SetTitle("", "");
}

void TerminalConsole::MakeRoom() {
  if (output_.size() > TerminalOutput::kHighWater) FlushOrClose();
}

void TerminalConsole::SetTitle(const char* prefix, const char* suffix) {
  char clean[kTitleLength + 1];
  CleanTitle(title_, utf8_, clean);
  output_.Add("\x1b]2;");
  output_.Add(prefix);
  output_.Add(clean);
  output_.Add(suffix);
  output_.Add("\x1b\\");
  title_set_ = true;
}

bool TerminalConsole::Flush() {
  if (!terminal_gone_) terminal_gone_ = !WriteAll(STDOUT_FILENO, output_.data(), output_.size());
  output_.Clear();
  return !terminal_gone_;
}

void TerminalConsole::FlushOrClose() {
  if (!Flush()) Close();
}

void TerminalConsole::Break() { runtime::StopProgram(runtime::kBreak, runtime::kNoPlace); }

void TerminalConsole::Close() {
  delete screen_;
  screen_ = nullptr;
  runtime::StopProgram(runtime::kBreak, runtime::kNoPlace);
}

}  // namespace console
