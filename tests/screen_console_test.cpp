// The screen console's own part: WRITEBUF and READBUF over the screen, and
// what they hand the front end, over a front end that records it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/screen/screen_console.h"

namespace calc16_test {
namespace {

std::string program_file = "/bin/calc16";

class RecordingFrontEnd final : public console::ScreenConsole {
 public:
  RecordingFrontEnd()
      : ScreenConsole([](char* path, int size) {
          std::snprintf(path, static_cast<std::size_t>(size), "%s", program_file.c_str());
        }) {}

  void ShowErrorBox(const char*) override {}
  [[noreturn]] void EndProcess(int) override { std::abort(); }

  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < console::Screen::kColumns; ++column) {
      text += static_cast<char>(session().screen()->cell(row, column));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string Title() const { return session().title(); }

  int opened = 0;
  int beeps = 0;
  int redraws = 0;
  int looks = 0;            // turns taken without a wait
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
    if (!wait) {
      ++looks;
      return;
    }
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

// The title is the program file's path, cut to what a title holds.
TEST(ScreenConsole, TakesTheProgramFilesPathAsItsTitle) {
  for (const std::string& path :
       {std::string("/bin/calc16"), "/" + std::string(std::size_t{console::kTitleLength} + 20, 'p')}) {
    program_file = path;
    RecordingFrontEnd console;
    console.TakeTitle();
    EXPECT_EQ(path.substr(0, std::size_t{console::kTitleLength}), console.Title());
  }
  program_file = "/bin/calc16";
}

// While the program runs on, the front end's events are taken once a turn,
// not after every drain.
TEST(ScreenConsole, EventsAreTakenAtMostOnceAnEventTurn) {
  RecordingFrontEnd console;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100000; ++i) console.HandleEvents();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(console.looks, 1);  // the first is due at once
  EXPECT_LE(console.looks, elapsed / std::chrono::milliseconds(console::kEventTurnEveryMs) + 1);
}

}  // namespace
}  // namespace calc16_test
