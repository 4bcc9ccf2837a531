// The screen session: the title as the window shows it, the screen and
// run-time error 203, the inactive state, and the break and close in each
// state.
#include <gtest/gtest.h>

#include <string>

#include "console/screen/screen_session.h"
#include "console/system/program_path.h"
#include "runtime/stop_program.h"
#include "tests/controllable_screen_memory.h"
#include "tests/run_state.h"
#include "tests/scripted_console.h"

namespace calc16_test {
namespace {

using console::ScreenSession;

// A stop inside a session ends in console_, because SetUp installs its exit procedure; EndProcess
// then throws ProcessEnded, so the test process lives on.
class ScreenSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    runtime::InstallConsoleExitProcedure(console_);
  }
  // The flag outlives the test that sets it; left on, it would make later tests fail to create a
  // screen.
  void TearDown() override { screen_memory_fails = false; }

  // How `stop` ended the program: its code.
  template <class Stop>
  int EndOf(Stop stop) {
    try {
      stop();
    } catch (const ProcessEnded& ended) {
      return ended.code;
    }
    // Reached only when `stop` returned; the -1 below matches none of the codes expected here.
    ADD_FAILURE() << "the program went on";
    return -1;
  }

  ScriptedConsole console_{{}};
  ScreenSession session;
};

TEST_F(ScreenSessionTest, TitleIsThePathAndOnceInactiveSaysSo) {
  session.TakeTitle("/usr/bin/calc16");
  EXPECT_STREQ("/usr/bin/calc16", session.title());
  EXPECT_STREQ("/usr/bin/calc16", session.shown_title());
  EXPECT_FALSE(session.inactive());
  session.MakeInactive();
  EXPECT_TRUE(session.inactive());
  EXPECT_STREQ("(Inactive /usr/bin/calc16)", session.shown_title());
  EXPECT_STREQ("/usr/bin/calc16", session.title());
}

TEST_F(ScreenSessionTest, ALongPathIsCutAndTheInactiveTitleKeepsAllOfIt) {
  const std::string path = "/" + std::string(100, 'd') + "/calc16";
  session.TakeTitle(path.c_str());
  EXPECT_EQ(path.substr(0, console::kTitleLength), session.title());
  session.MakeInactive();
  // The wording adds 11 characters around a title already cut to kTitleLength, and none of them
  // may cost the path a character.
  EXPECT_EQ("(Inactive " + path.substr(0, console::kTitleLength) + ")", session.shown_title());
}

TEST(ProgramPath, IsTheRunningFileCutToItsRoom) {
  char full[4096];
  console::ProgramPath(full, sizeof full);
  const std::string path = full;
  ASSERT_EQ('/', path.front());
  EXPECT_EQ("/calc16_unit_tests", path.substr(path.rfind('/')));
  // Room for 15 characters and the terminator. The file name checked above takes 18 with its
  // slash, so the path cannot fit whole.
  char cut[16];
  console::ProgramPath(cut, sizeof cut);
  EXPECT_EQ(path.substr(0, sizeof cut - 1), cut);
}

TEST_F(ScreenSessionTest, ScreenIsMadeOnceAndWithoutMemoryStopsWith203) {
  EXPECT_EQ(nullptr, session.screen());
  EXPECT_TRUE(session.CreateScreen());
  ASSERT_NE(nullptr, session.screen());
  EXPECT_FALSE(session.CreateScreen());  // there already

  // The first session has its screen and would just return false again, so the failure needs a
  // session without one.
  ScreenSession without_memory;
  screen_memory_fails = true;
  EXPECT_EQ(203, EndOf([&] { without_memory.CreateScreen(); }));
  EXPECT_EQ("Runtime error 203 at 0002:0012.", console_.box);
  EXPECT_EQ(nullptr, without_memory.screen());
}

// The break leaves the console window open for the exit procedure; closing
// takes it away first. Both end with 255, whatever the state.
TEST_F(ScreenSessionTest, BreakKeepsTheScreenAndCloseTakesItInEachState) {
  struct State {
    const char* name;
    bool screen;
    bool inactive;
  };
  for (const State state :
       {State{"before the window", false, false}, State{"running", true, false}, State{"inactive", true, true}}) {
    for (const bool close : {false, true}) {
      // A stop uses up the exit procedure, so each pass installs it again. console_ is kept, so a
      // report from one pass would still show in later checks.
      ResetRunState();
      runtime::InstallConsoleExitProcedure(console_);
      ScreenSession each;
      if (state.screen) each.CreateScreen();
      if (state.inactive) each.MakeInactive();
      EXPECT_EQ(255, EndOf([&] { close ? each.Close() : runtime::StopAtBreak(); })) << state.name;
      // A screen is left only by a break after one was made: "running" keeps it on a break and
      // loses it on a close.
      EXPECT_EQ(close || !state.screen, each.screen() == nullptr) << state.name << (close ? ", closed" : ", break");
      EXPECT_TRUE(console_.box.empty()) << state.name;
    }
  }
}

}  // namespace
}  // namespace calc16_test
