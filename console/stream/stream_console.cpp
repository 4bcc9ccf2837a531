#include "console/stream/stream_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/screen/line_editor.h"
#include "console/system/signal_watch.h"
#include "console/system/terminal_glyph.h"
#include "console/system/write_all.h"
#include "runtime/stop_program.h"
#include "text/byte_runs.h"
#include "text/control_codes.h"

namespace console {

bool StreamConsole::Start(const ClosedStandardFiles& closed) {
  output_failed_ = closed.output;  // the transcript would be lost
  to_terminal_ = isatty(STDOUT_FILENO) != 0;
  utf8_ = to_terminal_ && LocaleIsUtf8();
  termios settings;
  terminal_echoes_ =
      tcgetattr(STDIN_FILENO, &settings) == 0 && (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
  echo_as_typed_ = !terminal_echoes_ && !to_terminal_;
  // Its only events are the signals that end it.
  TakeEventsFrom(AnySignalCame());
  InterruptCloses();
  return WatchSignals();
}

// A stream shows no title.
void StreamConsole::TakeTitle() {}

int StreamConsole::ReadBuf(Char* buffer, int size) {
  if (!CanTakeShortLine(size)) return ReadAnyLine(buffer, size);
  if (next_line_.length < 0) return LookAheadThenRead(buffer, size);
  return TakeShortLine(buffer);
}

int StreamConsole::LookAheadThenRead(Char* buffer, int size) {
  next_line_ = ShortLineAt(input_pos_);
  if (next_line_.length < 0) return ReadAnyLine(buffer, size);
  return TakeShortLine(buffer);
}

// Every line not taken as a short one: a clean one that lies whole in the
// block read is copied at once, any other (one to edit, one that runs past
// the block read, or the end of input) goes through the editor.
int StreamConsole::ReadAnyLine(Char* buffer, int size) {
  PassOverPendingLineFeed();
  int length = TakeCleanLine(buffer, size - 2);
  if (length < 0) length = EditLine(buffer, size - 2);
  if (!terminal_echoes_) {
    ShowBlock(buffer, length);
    Emit(text::kLineFeed);
  }
  return LineEditor::HandOver(buffer, length);
}

// The one scan of every way through a line: how many clean characters
// start it, looked at no further than `width`, and the code that ends
// them, or -1 at `width`. A LF or CR there ends the line; anything else
// leaves it to the editor.
inline StreamConsole::LineScan StreamConsole::ScanLine(const Char* line, int width) {
  const int length = text::CleanRun(line, width);
  return {length, length < width ? line[length] : -1};
}

// The one place that moves through the input: what was looked at ahead is
// for the place it was looked at from.
void StreamConsole::MoveInputTo(int position) {
  input_pos_ = position;
  next_line_ = {};
}

// The LF of a CR LF whose CR ended the last line, where it has come.
void StreamConsole::PassOverPendingLineFeed() {
  if (!line_ends_.pending() || input_pos_ == input_end_) return;
  line_ends_.Forget();
  if (input_[input_pos_] == text::kLineFeed) MoveInputTo(input_pos_ + 1);
}

// The line at `position` when it is short: clean, ended by LF, and short
// enough to move as two words that lie within what was read; none
// otherwise (a line in a block's last 16 characters goes the general way).
inline StreamConsole::ShortLine StreamConsole::ShortLineAt(int position) const {
  using Word = std::uint64_t;
  if (line_ends_.pending() || position > input_end_ - kShortLine) return {};
  const Char* const line = input_ + position;
  // Two words hold the line and its CR LF.
  const LineScan scan = ScanLine(line, kShortLine - 1);
  if (scan.end != text::kLineFeed) return {};
  const int length = scan.length;
  auto first = text::Load<Word>(line);
  auto second = text::Load<Word>(line + sizeof first);
  // CR LF where the LF was; what follows them is not part of the line. In
  // the first word they go where its first control code is flagged.
  constexpr Word kLineEnd = text::kCarriageReturn | text::kLineFeed << 8;
  const auto flags = text::As<Word>(text::BelowBlank(text::As<text::Chars8>(first)));
  const Word line_end = flags & (0 - flags);  // 1 << 8 * length, or 0 from 8 on
  first = (first & (line_end - 1)) | line_end * kLineEnd;
  if (length == 7) {
    second = text::kLineFeed;
  } else if (length > 7) {
    second = (second & ((Word{1} << 8 * (length - 8)) - 1)) | kLineEnd << 8 * (length - 8);
  }
  return {text::TwoWords{first, second}, length};
}

// Most typed lines are short, clean and ended by LF, and their echo goes
// out as it is: such a line is moved as two words. It is handed over with
// CR LF put in place of the LF before the words are stored, so that the
// reader of the line's first word loads it from one store rather than
// waiting for several to land. The next line is worked out as soon as this
// one is taken: the hand-over is then the store of words already known,
// and the reader, and the branches on what it reads, wait for nothing
// else.
bool StreamConsole::CanTakeShortLine(int size) const {
  return echo_as_typed_ && size >= kShortLine && output_size_ <= kBlockSize - kShortLine;
}

// Takes the short line looked at ahead, and looks at the one after it.
int StreamConsole::TakeShortLine(Char* buffer) {
  const ShortLine line = next_line_;
  const int position = input_pos_;
  text::CopyChars(output_ + output_size_, input_ + position, kShortLine);
  output_size_ += line.length + 1;
  const int next = position + line.length + 1;
  MoveInputTo(next);
  text::Store(buffer, line.words);
  next_line_ = ShortLineAt(next);
  return line.length + 2;
}

// A clean line that lies whole in the block read, copied at once; -1 when
// the line is not of that kind.
int StreamConsole::TakeCleanLine(Char* buffer, int capacity) {
  if (line_ends_.pending()) return -1;  // its LF is still to come
  const int position = input_pos_;
  const LineScan scan = ScanLine(input_ + position, std::min(input_end_ - position, capacity + 1));
  if (scan.end != text::kLineFeed && scan.end != text::kCarriageReturn) return -1;
  text::CopyChars(buffer, input_ + position, scan.length);
  line_ends_.Ended(scan.end);
  MoveInputTo(position + scan.length + 1);
  return scan.length;
}

// A line to edit, one that runs past the block read, or the end of input:
// a character at a time. The count of characters kept.
int StreamConsole::EditLine(Char* buffer, int capacity) {
  LineEditor line(buffer, capacity);
  bool read_any = false;
  for (;;) {
    if (input_pos_ == input_end_ && !FillInput()) {
      if (!read_any) runtime::StopAtBreak();
      break;  // a last line with no line end is still a line
    }
    const Char byte = input_[input_pos_];
    MoveInputTo(input_pos_ + 1);
    if (line_ends_.PassOver(byte)) continue;
    read_any = true;
    if (byte == text::kLineFeed || byte == text::kCarriageReturn) break;
    line.Feed(byte);
  }
  return line.size();
}

void StreamConsole::WriteBuf(const ChannelBuffer& chars, int count) {
  // What goes out as it is comes in runs; CR is a line end, and the other
  // control codes but the bell show nothing. Most drains are a prompt, or a
  // result and its line end: copied and scanned in one or two blocks, and
  // kept if they are that. The second block is read only when the drain
  // reaches it: what the channel holds there was stored only just now.
  using text::Block;
  constexpr int kHalf = kShortDrain / 2;
  if (!to_terminal_ && count <= kShortDrain && output_size_ <= kBlockSize - kShortDrain) {
    Char* const to = output_ + output_size_;
    const Block head = text::Load<Block>(chars);
    text::Store(to, head);
    int clean = text::FirstBelowBlank(head);
    if (count > kHalf) {
      const Block tail = text::Load<Block>(chars + kHalf);
      text::Store(to + kHalf, tail);
      if (clean == kHalf) clean += text::FirstBelowBlank(tail);
    }
    if (clean >= count) {
      output_size_ += count;
      return;
    }
    // Where the line end goes follows from the count, not from the scan, so
    // that the stores after it need not wait for the scan.
    const int end = count - 2;
    if (end >= 0 && clean >= end && text::IsLineEnd(chars + end)) {
      to[end] = text::kLineFeed;
      output_size_ += end + 1;
      return;
    }
  }
  WriteInRuns(chars, count);
}

void StreamConsole::WriteInRuns(const Char* chars, int count) {
  for (int i = 0; i < count; ++i) {
    const int run = text::CleanRun(chars + i, count - i);
    ShowBlock(chars + i, run);
    i += run;
    if (i == count) break;
    if (chars[i] == text::kCarriageReturn) {
      Emit(text::kLineFeed);
    } else if (chars[i] == text::kBell) {
      ShowBlock(chars + i, 1);
    }
  }
}

void StreamConsole::HandleEvents() {
  if (CloseRequested() || Interrupted()) runtime::StopAtBreak();
}

// There is no window to keep open.
void StreamConsole::RunInactive() {}

void StreamConsole::ShowErrorBox(const char* text) {
  EndTranscriptLine();
  WriteOutBlock();
  Char line[64];
  const int length = static_cast<int>(std::min(std::strlen(text), sizeof line - 1));
  std::memcpy(line, text, static_cast<size_t>(length));
  line[length] = text::kLineFeed;
  WriteAll(STDERR_FILENO, line, length + 1);
}

void StreamConsole::EndProcess(int code) {
  EndTranscriptLine();
  if (!WriteOutBlock()) code = runtime::kBreak;
  std::_Exit(code);
}

bool StreamConsole::FillInput() {
  // Whoever drives us through a pipe must see the prompt before answering.
  if (!WriteOutBlock()) runtime::StopAtBreak();
  for (;;) {
    if (WaitReady(STDIN_FILENO, POLLIN) != Ready::kYes) runtime::StopAtBreak();
    const ssize_t got = read(STDIN_FILENO, input_, sizeof input_);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    input_end_ = static_cast<int>(got);
    MoveInputTo(0);
    return true;
  }
}

bool StreamConsole::WriteOutBlock() {
  if (output_failed_) return false;
  if (output_size_ != 0) flushed_line_end_ = output_[output_size_ - 1] == text::kLineFeed;
  const bool ok = WriteAll(STDOUT_FILENO, output_, output_size_);
  output_size_ = 0;
  output_failed_ = !ok;
  return ok;
}

void StreamConsole::ShowBlockSlowly(const Char* chars, int count) {
  if (count == 0) return;
  if (to_terminal_) {
    for (int i = 0; i < count; ++i) {
      if (chars[i] == text::kBell) {
        Emit(text::kBell);
        continue;
      }
      char bytes[4];
      const int length = TerminalGlyph(chars[i], utf8_, bytes);
      for (int j = 0; j < length; ++j) Emit(static_cast<Char>(bytes[j]));
    }
    return;
  }
  while (count > 0) {
    if (output_size_ == kBlockSize && !WriteOutBlock()) runtime::StopAtBreak();
    const int room = std::min(count, kBlockSize - output_size_);
    text::CopyChars(output_ + output_size_, chars, room);
    output_size_ += room;
    chars += room;
    count -= room;
  }
}

void StreamConsole::Emit(Char byte) {
  if (output_size_ == kBlockSize && !WriteOutBlock()) runtime::StopAtBreak();
  output_[output_size_++] = byte;
}

bool StreamConsole::AtLineStart() const {
  return output_size_ == 0 ? flushed_line_end_ : output_[output_size_ - 1] == text::kLineFeed;
}

// So that whatever follows, the shell's prompt among it, starts a line.
void StreamConsole::EndTranscriptLine() {
  if (AtLineStart() || output_failed_) return;
  if (output_size_ == kBlockSize) WriteOutBlock();
  output_[output_size_++] = text::kLineFeed;
}

}  // namespace console
