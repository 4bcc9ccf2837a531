#pragma once

#include "console/console.h"
#include "console/screen/screen.h"

namespace console {

/// Where the terminal's bytes are written.
class TerminalSink {
 public:
  virtual void Write(const char* bytes, int count) = 0;

 protected:
  ~TerminalSink() = default;
};

/// The bytes on their way to the terminal: what the console's screen shows,
/// encoded for the terminal, and the console's own few control sequences.
/// Nothing else ever goes in, so no typed or written code can reach the
/// terminal as a control code. It hands its bytes to the sink when it is
/// full and on Flush, so nothing added is ever lost.
class TerminalOutput {
 public:
  static constexpr int kCapacity = 8192;

  TerminalOutput(bool utf8, TerminalSink& sink) : utf8_(utf8), sink_(sink) {}
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  /// What the terminal must do for `code`, whose showing on `screen` did `change`.
  void Show(const Screen& screen, Char code, Screen::Change change);
  /// ... for the line editor's erase of the last typed character.
  void Erase(const Screen& screen, Screen::Erased erased);
  /// A control sequence of the console's own, or text already made safe.
  void Add(const char* bytes, int count);
  void Add(const char* text);
  void Beep() { Add("\a"); }
  /// Starts a new line unless the cursor is at the start of one.
  void EndLine();
  /// Draws the screen's current row again, up to its cursor, over whatever
  /// the terminal's current line shows.
  void RedrawRow(const Screen& screen);
  /// The inactive console's hint, in reverse on the line below the cursor,
  /// which stays where it is; and its erase.
  void ShowHint(const Screen& screen);
  void EraseHint();

  /// Hands what was added to the sink.
  void Flush();

 private:
  void Glyph(Char code);
  void NewLine();

  bool utf8_;
  TerminalSink& sink_;
  bool fresh_line_ = true;  // the terminal's cursor is at the start of a line
  char bytes_[kCapacity];
  int size_ = 0;
};

}  // namespace console
