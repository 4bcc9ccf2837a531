// The screen console's own part: WRITEBUF and READBUF over the screen, and
// what they hand the front end, over a front end that records it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/screen/screen_console.h"

namespace calc16_test {
namespace {

class RecordingFrontEnd final : public console::ScreenConsole {
 public:
  RecordingFrontEnd()
      : ScreenConsole(
            [](char* path, int size) { std::snprintf(path, static_cast<std::size_t>(size), "/bin/calc16"); }) {}

  void ShowErrorBox(const char*) override {}
  [[noreturn]] void EndProcess(int) override { std::abort(); }

  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < console::Screen::kColumns; ++column) {
      text += static_cast<char>(session().screen()->cell(row, column));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  int opened = 0;
  int beeps = 0;
  int redraws = 0;
  std::string shown;        // each character shown, as WRITEBUF or the echo gave it
  std::string typed_ahead;  // the keys each wait for input brings, one at a time

 private:
  void Opened() override { ++opened; }
  void Shown(console::Char code, console::Screen::Change change) override {
    shown += static_cast<char>(code);
    ScreenConsole::Shown(code, change);
  }
  void Redraw(Mark) override { ++redraws; }
  void Beep() override { ++beeps; }
  void TakeEvents(bool wait) override {
    ASSERT_TRUE(wait) << "READBUF only waits";
    ASSERT_FALSE(typed_ahead.empty()) << "READBUF waited for more than was typed";
    line().Key(static_cast<unsigned char>(typed_ahead.front()));
    typed_ahead.erase(0, 1);
  }
  void StayInactive() override {}
};

TEST(ScreenConsole, WritesTheCountItIsGivenOntoTheScreenAndBeepsForTheBell) {
  RecordingFrontEnd console;
  console::ChannelBuffer chars = {};
  const std::string text = " x = \a!!!";  // what lies past the count is not the drain's
  std::copy(text.begin(), text.end(), chars);
  console.WriteBuf(chars, 6);
  EXPECT_EQ(1, console.opened);
  EXPECT_EQ(" x = \a", console.shown);
  EXPECT_EQ(" x =", console.Row(0));
  EXPECT_EQ(1, console.beeps);
  EXPECT_EQ(1, console.redraws);  // one for the drain
  console.WriteBuf(chars, 5);
  EXPECT_EQ(1, console.opened);  // the window is made once
  EXPECT_EQ(1, console.beeps);
}

TEST(ScreenConsole, ReadsALineKeyByKeyAndEchoesIt) {
  RecordingFrontEnd console;
  console.TakeTitle();
  console.typed_ahead = "12\b3\r";
  console::Char line[16];
  EXPECT_EQ(4, console.ReadBuf(line, sizeof line));
  EXPECT_EQ(0, std::memcmp(line, "13\r\n", 4));
  EXPECT_EQ(1, console.opened);
  EXPECT_EQ("123\r", console.shown);  // the erase is no character shown
  EXPECT_EQ("13", console.Row(0));
  EXPECT_EQ(5, console.redraws);  // one for each key: the erase and Enter too
  EXPECT_EQ(0, console.beeps);
}

}  // namespace
}  // namespace calc16_test
