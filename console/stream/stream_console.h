#pragma once

#include "console/console.h"
#include "console/screen/line_ends.h"
#include "console/system/standard_files.h"
#include "text/byte_runs.h"

namespace console {

/// The console of a scripted run: its keyboard is standard input and its
/// screen standard output, both moved in large blocks. The end of input,
/// a failed write and SIGINT, SIGHUP or SIGTERM all end the run as a closed
/// console window would, with 255 and no report. Every end leaves the
/// transcript on a fresh line.
class StreamConsole final : public Console {
 public:
  /// Task start-up; false when it cannot be had. A standard input that was
  /// closed reads as ended, a standard output that was closed as failing.
  bool Start(const ClosedStandardFiles& closed);

  void TakeTitle() override;
  int ReadBuf(Char* buffer, int size) override;
  void WriteBuf(const ChannelBuffer& chars, int count) override;
  void HandleEvents() override;
  void RunInactive() override;
  void ShowErrorBox(const char* text) override;
  [[noreturn]] void EndProcess(int code) override;

 private:
  static constexpr int kBlockSize = 1 << 16;
  // Drains this short, as prompts and result lines are, are copied and
  // scanned as vectors, in halves: the channel's buffer always holds this
  // many.
  static constexpr int kShortDrain = 32;
  static_assert(kShortDrain <= kChannelBufferSize);

  // A short line as it is handed over: typed characters, CR LF in place of
  // the LF, in two words.
  static constexpr int kShortLine = sizeof(text::TwoWords);
  struct ShortLine {
    text::TwoWords words = {};
    int length = -1;  // of the typed characters; -1 when not a short line
  };

  // How a line starts: the count of its clean characters, and the code
  // after them (-1 where the scan stopped short of one).
  struct LineScan {
    int length;
    int end;
  };

  bool FillInput();
  bool WriteOutBlock();
  [[gnu::always_inline]] static LineScan ScanLine(const Char* line, int width);
  void MoveInputTo(int position);
  void PassOverPendingLineFeed();
  bool CanTakeShortLine(int size) const;
  int TakeShortLine(Char* buffer);
  // Looks ahead where nothing was looked at yet, as after a refill, then
  // reads: rare, and out of line, so that the common way needs few
  // registers.
  [[gnu::noinline]] int LookAheadThenRead(Char* buffer, int size);
  // Inline: called out of line, it hands its result back through memory,
  // and the reader of the line waits for that.
  [[gnu::always_inline]] ShortLine ShortLineAt(int position) const;
  // The rare ways out of line, so that the common ones need few registers.
  [[gnu::noinline]] int ReadAnyLine(Char* buffer, int size);
  int TakeCleanLine(Char* buffer, int capacity);
  [[gnu::noinline]] int EditLine(Char* buffer, int capacity);
  [[gnu::noinline]] void WriteInRuns(const Char* chars, int count);
  // Characters of codes 32 and above, and the bell: copied as they are
  // while they fit, and by the slow way to a terminal or a full block.
  void ShowBlock(const Char* chars, int count) {
    if (!to_terminal_ && count <= kBlockSize - output_size_) {
      text::CopyChars(output_ + output_size_, chars, count);
      output_size_ += count;
      return;
    }
    ShowBlockSlowly(chars, count);
  }
  void ShowBlockSlowly(const Char* chars, int count);
  void Emit(Char byte);
  // Whether the transcript so far ends a line: a line end shown last, or
  // nothing shown yet.
  bool AtLineStart() const;
  void EndTranscriptLine();

  int input_pos_ = 0;
  int input_end_ = 0;
  // The short line at input_pos_, worked out as soon as the one before was
  // taken; none when something else moved through the input since.
  ShortLine next_line_;
  LineEnds line_ends_;
  bool terminal_echoes_ = false;
  // No terminal echoed the typed lines and none shows the transcript: they
  // go into it as they are.
  bool echo_as_typed_ = false;

  int output_size_ = 0;
  bool output_failed_ = false;
  bool flushed_line_end_ = true;  // what went out last ended a line, or nothing did
  // A terminal as standard output sees characters, never control codes.
  bool to_terminal_ = false;
  bool utf8_ = false;

  // The blocks last, so that the fields above share a page.
  Char input_[kBlockSize];
  Char output_[kBlockSize];
};

}  // namespace console
