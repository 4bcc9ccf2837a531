#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace calc16_test {

/// Thrown by ScriptedConsole::EndProcess to unwind back into the test.
struct ProcessEnded {
  int code;
};

/// A console whose user types the given lines, already edited. The screen
/// collects what is written and the echo of each taken line, so it reads
/// like the console would show it. When the lines run out it reports end
/// of input (an empty refill).
class ScriptedConsole final : public console::Console {
 public:
  /// Hands each of `lines` over as a line, or, `as_is`, just as it stands,
  /// as a console that breaks READBUF's contract would.
  explicit ScriptedConsole(std::vector<std::string> lines, bool as_is = false)
      : lines_(std::move(lines)), as_is_(as_is) {}

  void TakeTitle() override {}
  int ReadBuf(console::Char* buffer, int size) override;
  void WriteBuf(const console::ChannelBuffer& chars, int count) override;
  void HandleEvents() override { ++events; }
  void RunInactive() override { inactive = true; }
  void ShowErrorBox(const char* text) override { box = text; }
  [[noreturn]] void EndProcess(int code) override { throw ProcessEnded{code}; }

  /// The console call (READBUF or WRITEBUF, counted from 1) that leaves an
  /// I/O error pending, as a channel whose device failed would: READBUF
  /// 100, WRITEBUF 101; -1: none.
  int io_error_at = -1;

  std::string screen;
  std::vector<int> writes;  // the count of each WRITEBUF
  int reads = 0;
  int events = 0;
  bool inactive = false;
  std::string box;

 private:
  void Called(std::uint16_t code);

  std::vector<std::string> lines_;
  bool as_is_;
  std::size_t next_ = 0;
  int calls_ = 0;
};

/// How an in-process run of the whole program ended.
struct Ending {
  int code;
  std::string screen;
  std::string box;
  bool inactive;
};

/// Runs the program from start-up over a console typing `lines`; with an
/// I/O error pending from the console call `io_error_at` on.
Ending RunWithLines(std::vector<std::string> lines, int io_error_at = -1);

}  // namespace calc16_test
