#include "console/stream/stream_console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "console/control_codes.h"
#include "console/line_editor.h"
#include "console/signal_watch.h"
#include "console/terminal_glyph.h"
#include "console/write_all.h"
#include "runtime/stop_program.h"

namespace console {

bool StreamConsole::Start(const ClosedStandardFiles& closed) {
  output_failed_ = closed.output;  // the transcript would be lost
  to_terminal_ = isatty(STDOUT_FILENO) != 0;
  utf8_ = to_terminal_ && LocaleIsUtf8();
  termios settings;
  terminal_echoes_ = tcgetattr(STDIN_FILENO, &settings) == 0 &&
                     (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
  return WatchSignals();
}

// A stream shows no title.
void StreamConsole::TakeTitle() {}

int StreamConsole::ReadBuf(Char* buffer, int size) {
  LineEditor line(buffer, size - 2);
  bool read_any = false;
  for (;;) {
    if (input_pos_ == input_end_ && !FillInput()) {
      if (!read_any) Gone();
      break;  // a last line with no line end is still a line
    }
    const Char byte = input_[input_pos_++];
    if (drop_line_feed_) {
      drop_line_feed_ = false;
      if (byte == kLineFeed) continue;
    }
    read_any = true;
    if (byte == kLineFeed) break;
    if (byte == kCarriageReturn) {
      drop_line_feed_ = true;
      break;
    }
    line.Feed(byte);
  }
  if (!terminal_echoes_) {
    for (int i = 0; i < line.size(); ++i) Show(buffer[i]);
    Emit(kLineFeed);
  }
  return line.Finish();
}

void StreamConsole::WriteBuf(const Char* chars, int count) {
  for (int i = 0; i < count; ++i) {
    const Char c = chars[i];
    if (c >= 32) {
      Show(c);
    } else if (c == kBell) {
      Emit(c);
    } else if (c == kCarriageReturn) {
      Emit(kLineFeed);
    }
  }
}

void StreamConsole::ProcessEvents() {
  if (CloseRequested() || Interrupted()) Gone();
}

// There is no window to keep open.
void StreamConsole::RunInactive() {}

void StreamConsole::ShowErrorBox(const char* text) {
  EndTranscriptLine();
  FlushOutput();
  Char line[64];
  const int length = static_cast<int>(std::min(std::strlen(text), sizeof line - 1));
  std::memcpy(line, text, static_cast<size_t>(length));
  line[length] = kLineFeed;
  WriteAll(STDERR_FILENO, line, length + 1);
}

void StreamConsole::EndProcess(int code) {
  EndTranscriptLine();
  if (!FlushOutput()) code = runtime::kBreak;
  std::_Exit(code);
}

bool StreamConsole::FillInput() {
  // Whoever drives us through a pipe must see the prompt before answering.
  if (!FlushOutput()) Gone();
  for (;;) {
    if (WaitReady(STDIN_FILENO, POLLIN) != Ready::kYes) Gone();
    const ssize_t got = read(STDIN_FILENO, input_, sizeof input_);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    input_pos_ = 0;
    input_end_ = static_cast<int>(got);
    return true;
  }
}

bool StreamConsole::FlushOutput() {
  if (output_failed_) return false;
  const bool ok = WriteAll(STDOUT_FILENO, output_, output_size_);
  output_size_ = 0;
  output_failed_ = !ok;
  return ok;
}

void StreamConsole::Show(Char code) {
  if (!to_terminal_) {
    Emit(code);
    return;
  }
  char bytes[4];
  const int count = TerminalGlyph(code, utf8_, bytes);
  for (int i = 0; i < count; ++i) Emit(static_cast<Char>(bytes[i]));
}

void StreamConsole::Emit(Char byte) {
  if (output_size_ == kBlockSize && !FlushOutput()) Gone();
  output_[output_size_++] = byte;
  at_line_start_ = byte == kLineFeed;
}

// So that whatever follows, the shell's prompt among it, starts a line.
void StreamConsole::EndTranscriptLine() {
  if (at_line_start_ || output_failed_) return;
  if (output_size_ == kBlockSize) FlushOutput();
  output_[output_size_++] = kLineFeed;
  at_line_start_ = true;
}

void StreamConsole::Gone() {
  runtime::StopProgram(runtime::kBreak, runtime::kNoPlace);
}

}  // namespace console
