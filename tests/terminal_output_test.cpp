#include "console/terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace calc16_test {
namespace {

struct Recorder final : console::TerminalSink {
  void Write(const char* bytes, int count) override { received.append(bytes, static_cast<std::size_t>(count)); }
  std::string received;
};

// The screen and the terminal's bytes, driven as the terminal console
// drives them.
struct Terminal {
  void Show(const std::string& codes) {
    for (const char code : codes) {
      const auto c = static_cast<console::Char>(code);
      output.Show(screen, c, screen.Show(c));
    }
  }
  void Erase() { output.Erase(screen, screen.EraseBack()); }
  std::string Bytes() {
    output.Flush();
    return sink.received;
  }

  console::Screen screen;
  Recorder sink;
  console::TerminalOutput output{true, sink};
};

// Whether the cursor is at the start of a line decides whether the end
// starts a new one; each way the cursor moves keeps that right.
TEST(TerminalOutput, EachChangeOfTheScreenIsDrawnAndTheEndStartsAFreshLineOnlyWhereNeeded) {
  const std::string eighty(80, 'a');
  const struct {
    const char* what;
    std::function<void(Terminal&)> steps;
    std::string bytes;
  } cases[] = {
      {"nothing shown", [](Terminal&) {}, ""},
      {"a character", [](Terminal& t) { t.Show("7"); }, "7\r\n"},
      {"a carriage return", [](Terminal& t) { t.Show("7\r"); }, "7\r\n"},
      {"the bell", [](Terminal& t) { t.Show("\a"); }, "\a"},
      {"U+00E9, in UTF-8", [](Terminal& t) { t.Show("\xe9"); }, "\xc3\xa9\r\n"},
      {"written Backspace back to the first column", [](Terminal& t) { t.Show("7\b"); }, "7\b \b"},
      {"written Backspace, a column left", [](Terminal& t) { t.Show("78\b"); }, "78\b \b\r\n"},
      {"typed erase back to the first column", [&](Terminal& t) { t.Show(eighty + "b"), t.Erase(); },
       eighty + "\r\nb\b \b"},
      {"typed erase, a column left", [](Terminal& t) { t.Show("78"), t.Erase(); }, "78\b \b\r\n"},
      {"typed erase into the row above", [&](Terminal& t) { t.Show(eighty), t.Erase(); },
       eighty + "\r\n\x1b[A\x1b[80G \x1b[80G\r\n"},
      {"nothing to erase", [](Terminal& t) { t.Erase(); }, ""},
      {"the row drawn again", [](Terminal& t) { t.Show("12"), t.output.RedrawRow(t.screen); }, "12\r\x1b[2K12\r\n"},
      {"the row drawn again, empty", [](Terminal& t) { t.Show("12\r"), t.output.RedrawRow(t.screen); },
       "12\r\n\r\x1b[2K"},
      {"the row drawn again after a fresh line was started for the shell",
       [](Terminal& t) { t.Show("12"), t.output.EndLine(), t.output.RedrawRow(t.screen); }, "12\r\n\r\x1b[2K12\r\n"},
      {"the hint and its erase", [](Terminal& t) { t.Show("123"), t.output.ShowHint(t.screen), t.output.EraseHint(); },
       "123\r\n\x1b[?7l\x1b[7m calc16 ended: Ctrl+D closes \x1b[m\x1b[?7h\x1b[A\x1b[4G\x1b[B\x1b[2K\x1b[A\r\n"},
  };
  for (const auto& c : cases) {
    Terminal terminal;
    c.steps(terminal);
    terminal.output.EndLine();
    EXPECT_EQ(c.bytes, terminal.Bytes()) << c.what;
  }
}

// Outside UTF-8 each code is one byte; those that an 8-bit terminal takes
// as control codes show as a question mark.
TEST(TerminalOutput, WithoutUtf8DelAndTheC1RangeShowAsQuestionMarks) {
  Recorder sink;
  console::TerminalOutput output(false, sink);
  console::Screen screen;
  for (const int code : {0x7E, 0x7F, 0x80, 0x9B, 0x9F, 0xA0, 0xE9}) {
    const auto c = static_cast<console::Char>(code);
    output.Show(screen, c, screen.Show(c));
  }
  output.Flush();
  EXPECT_EQ("~????\xa0\xe9", sink.received);
}

// What goes past the capacity is handed on in parts, in order, and whole.
TEST(TerminalOutput, MoreThanItHoldsReachesTheSinkWholeAndInOrder) {
  Recorder sink;
  console::TerminalOutput output(true, sink);
  output.Add("abc");
  output.Add("def");
  EXPECT_EQ("", sink.received);  // held until it is full or flushed
  std::string sent = "abcdef";
  for (int i = 0; sent.size() < std::size_t{3} * console::TerminalOutput::kCapacity; ++i) {
    const std::string part = std::to_string(i) + (i % 7 == 0 ? std::string(5000, 'x') : ",");
    output.Add(part.c_str());
    sent += part;
  }
  EXPECT_LT(sink.received.size(), sent.size());  // nothing is held back for ever, nor sent before it is full
  output.Flush();
  EXPECT_EQ(sent, sink.received);
}

}  // namespace
}  // namespace calc16_test
