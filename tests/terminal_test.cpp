// The real calc16 at a keyboard, in a pseudo-terminal of its own.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/pty_session.h"

namespace calc16_test {
namespace {

// Path of the program with links resolved, cut to at most 79 characters; a path that cannot be
// resolved gives an empty string. The tests expect this as the window's title, bare or inside
// "(Inactive ...)".
std::string Title() {
  char path[PATH_MAX];
  if (realpath(CALC16_PATH, path) == nullptr) return "";
  return std::string(path).substr(0, 79);
}

std::string TitleSequence(const std::string& title) { return "\x1b]2;" + title + "\x1b\\"; }

TEST(Terminal, ShowsACycleWithItsTitleAndLeavesTheTerminalAsItWas) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("3\r");
  ASSERT_TRUE(calc.WaitFor(" y = "));
  calc.Type("4\r+\r0\r0\rS\r");
  ASSERT_TRUE(calc.WaitFor(TitleSequence("(Inactive " + Title() + ")")));
  // One unbroken stretch of output, so nothing may come between the lines. The second cycle, ended
  // by S, shows the 7 of 3 + 4 again although both its operands are 0.
  EXPECT_NE(std::string::npos,
            calc.output().find(" x = 3\r\n y = 4\r\n Operation: +\r\n Resultat = 7\r\n"
                               " x = 0\r\n y = 0\r\n Operation: S\r\n Resultat = 7\r\n"));
  // The title is set with the first prompt, after the terminal's own is saved.
  EXPECT_EQ(0u, calc.output().find("\x1b[22;0t" + TitleSequence(Title()) + " x = "));
  // Ctrl+D closes the window. The program has already ended by S, so the exit code is its own 0
  // and not the 255 of a close while it runs.
  calc.Type("\x04");
  EXPECT_EQ(0, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
  // ESC [22;0t saves the terminal's title and ESC [23;0t brings it back; anything written after
  // that could disturb the terminal again.
  EXPECT_TRUE(calc.output().ends_with("\x1b[23;0t"));
}

TEST(Terminal, EditsTheLineAndDropsEscapeSequencesWhole) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  // Erase key and Backspace; Backspace on an empty line never erases the prompt.
  calc.Type("\x7f\b45\x7f" "6\r");
  ASSERT_TRUE(calc.WaitFor(" y = "));
  calc.Type("1\t2\x1b[D\x1b[1;5H\x1bOP\x1b[200~\r");  // Tab, arrow, Home, F1, paste marker
  ASSERT_TRUE(calc.WaitFor(" Operation: "));
  calc.Type("+\r");
  // x is 46, since the 5 was erased, and y is 12, since Tab and the four sequences leave nothing
  // behind: 46 + 12 = 58.
  ASSERT_TRUE(calc.WaitFor(" Resultat = 58\r\n"));
  EXPECT_NE(std::string::npos, calc.output().find(" x = 45\b \b6\r\n y = 12\r\n"));
}

TEST(Terminal, TypedUtf8BecomesTheSystemCharacterAndShowsAsItself) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("1\r1\r\xc3\xa9\r");  // é; all but the first line are typed ahead
  // With é as the operation the result is 0, although both operands are 1.
  ASSERT_TRUE(calc.WaitFor(" Resultat = 0\r\n"));
  EXPECT_NE(std::string::npos, calc.output().find(" Operation: \xc3\xa9\r\n"));
}

TEST(Terminal, EightiethColumnEndsTheRow) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  // The prompt takes 5 cells, so 75 of the 100 blanks fill the row of 80; the other 25 and the 7
  // go to the next row.
  calc.Type(std::string(100, ' ') + "7\r");
  ASSERT_TRUE(calc.WaitFor(" y = "));
  EXPECT_NE(std::string::npos,
            calc.output().find(" x = " + std::string(75, ' ') + "\r\n" + std::string(25, ' ') + "7\r\n"));
}

TEST(Terminal, BreakKeyLeavesTheConsoleInactiveUntilClosed) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x03");
  ASSERT_TRUE(calc.WaitFor(TitleSequence("(Inactive " + Title() + ")")));
  // The literal is in two parts because a hex escape takes in every hex digit that follows it,
  // here the 1 and the 2.
  calc.Type("\x03" "12\r");  // the break keys no longer do anything, nor does typing
  EXPECT_TRUE(calc.StillRunningAfter(200));
  EXPECT_EQ(std::string::npos, calc.output().find("12"));
  calc.Type("\x04x");  // a key after the close in the same burst changes nothing
  // The break has set the code to 255, and closing the inactive window later keeps it.
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
}

TEST(Terminal, CloseKeyWhileRunningEndsAtOnce) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_EQ(std::string::npos, calc.output().find("(Inactive"));
  EXPECT_TRUE(calc.SettingsRestored());
}

TEST(Terminal, ErrorBoxWaitsForEnterThenEndsWithTheErrorsCode) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  // The 1 answers x; abc is no number for y, which raises error 106.
  calc.Type("1\rabc\r");
  ASSERT_TRUE(calc.WaitFor("Runtime error 106 at 0001:0062."));
  ASSERT_TRUE(calc.WaitFor("[  OK  ]"));
  calc.Type("x\x03\x04");  // no other key dismisses the box
  EXPECT_TRUE(calc.StillRunningAfter(200));
  // Enter alone closes the box, and the x behind it in the same burst must not alter the code.
  calc.Type("\rx");
  EXPECT_EQ(106, calc.ExitCode());
  EXPECT_EQ(std::string::npos, calc.output().find("(Inactive"));
  EXPECT_TRUE(calc.SettingsRestored());
}

TEST(Terminal, SignalsFromOutsideEndWithTheTerminalRestored) {
  const struct {
    int signal_number;
    bool waits_inactive;
  } cases[] = {{SIGHUP, false}, {SIGTERM, false}, {SIGINT, true}};
  for (const auto& c : cases) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Signal(c.signal_number);
    if (c.waits_inactive) {
      ASSERT_TRUE(calc.WaitFor("(Inactive ")) << c.signal_number;
      // The first SIGINT acts as the break key and leaves the window waiting, so a different
      // signal is needed to end this case.
      calc.Signal(c.signal_number);  // a second one is no break any more
      EXPECT_TRUE(calc.StillRunningAfter(200));
      calc.Signal(SIGTERM);
    }
    EXPECT_EQ(255, calc.ExitCode()) << c.signal_number;
    EXPECT_TRUE(calc.SettingsRestored()) << c.signal_number;
  }
}

TEST(Terminal, NoScreenMemoryIsRunTimeError203InTheConsole) {
  PtySession calc(CALC16_NO_SCREEN_MEMORY_PATH);
  ASSERT_TRUE(calc.WaitFor("Runtime error 203 at 0002:0012."));
  EXPECT_EQ(std::string::npos, calc.output().find(" x = "));
  // A blank presses the box's button too, as Enter does in the test of error 106.
  calc.Type(" ");
  EXPECT_EQ(203, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
}

TEST(Terminal, WithoutUtf8HighCodesShowAsBytesButNeverAsControlCodes) {
  PtySession calc(CALC16_PATH, "C");
  ASSERT_TRUE(calc.WaitFor(" x = "));
  // A single byte above 127, which is no complete UTF-8 character; in the C locale it is taken and
  // echoed as it stands.
  calc.Type("1\r1\r\xe9\r");
  ASSERT_TRUE(calc.WaitFor(" Resultat = 0\r\n"));
  EXPECT_NE(std::string::npos, calc.output().find(" Operation: \xe9\r\n"));
}

TEST(Terminal, SignalsInTheBoxAndTheInactiveWindowEndWithTheProgramsCode) {
  // Each row first brings the program to its end, by error 106 or by S with code 0. The signal
  // then only closes what is still showing, so that code comes out and not 255.
  const struct {
    const char* typed;
    const char* waiting;  // what shows the state has been reached
    int signal_number;
    int code;
  } cases[] = {
      {"1\rabc\r", "[  OK  ]", SIGHUP, 106},
      {"1\rabc\r", "[  OK  ]", SIGTERM, 106},
      {"1\r1\rS\r", "(Inactive ", SIGHUP, 0},
      {"1\r1\rS\r", "(Inactive ", SIGTERM, 0},
  };
  for (const auto& c : cases) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type(c.typed);
    ASSERT_TRUE(calc.WaitFor(c.waiting));
    calc.Signal(SIGINT);  // neither the box nor the inactive window takes a break
    EXPECT_TRUE(calc.StillRunningAfter(150)) << c.typed;
    calc.Signal(c.signal_number);
    EXPECT_EQ(c.code, calc.ExitCode()) << c.typed << " signal " << c.signal_number;
    EXPECT_TRUE(calc.SettingsRestored());
  }
}

TEST(Terminal, StartedBehindTheForegroundEndsAt255WithNothingShown) {
  // Behind the foreground the program may not take over the terminal, so it must end before
  // writing even the sequence that saves the title.
  PtySession calc(CALC16_PATH, "C.UTF-8", /*background=*/true);
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_EQ("", calc.output());
  EXPECT_TRUE(calc.SettingsRestored());
}

}  // namespace
}  // namespace calc16_test
