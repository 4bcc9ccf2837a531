// The real calc16 driven through pipes, as a script would drive it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e/session_fixture.h"
#include "tests/e2e/spawn.h"

namespace calc16_test {
namespace {

// Arguments on the command line change nothing.
TEST(Program, RunsTheDialogueFromAScript) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--help"}, {"-"}, {"S", "/dev/null", "-x", "2>&1"}}) {
    const ProgramRun run = RunCalc16("3\n4\n+\n0\n0\nS\n", arguments);
    const std::string name = arguments.empty() ? "no arguments" : arguments.front();
    EXPECT_EQ(
        " x = 3\n y = 4\n Operation: +\n Resultat = 7\n"
        " x = 0\n y = 0\n Operation: S\n Resultat = 7\n",
        run.out)
        << name;
    EXPECT_EQ("", run.err) << name;
    EXPECT_EQ(0, run.exit_code) << name;
  }
}

struct Scripted {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
  int exit_code;
};

void PrintTo(const Scripted& script, std::ostream* out) { *out << script.name; }

class PipeScript : public ::testing::TestWithParam<Scripted> {};

// The transcript, the report and the exit code, exactly.
TEST_P(PipeScript, Ends) {
  const ProgramRun run = RunCalc16(GetParam().input);
  EXPECT_EQ(GetParam().out, run.out);
  EXPECT_EQ(GetParam().err, run.err);
  EXPECT_EQ(GetParam().exit_code, run.exit_code);
}

const std::string kStop = " x = 0\n y = 0\n Operation: S\n Resultat = ";

INSTANTIATE_TEST_SUITE_P(
    Scripts, PipeScript,
    ::testing::Values(
        Scripted{"MalformedX", "abc\n", " x = abc\n", "Runtime error 106 at 0001:003D.\n", 106},
        Scripted{"MalformedY", "1\nabc\n", " x = 1\n y = abc\n", "Runtime error 106 at 0001:0062.\n", 106},
        Scripted{"XOutOfRange", "32768\n", " x = 32768\n", "Runtime error 201 at 0001:0031.\n", 201},
        Scripted{"YOutOfRange", "1\n-32769\n", " x = 1\n y = -32769\n", "Runtime error 201 at 0001:0056.\n", 201},
        Scripted{"DivisionByZero", "7\n0\n/\n", " x = 7\n y = 0\n Operation: /\n", "Runtime error 200 at 0001:00B4.\n",
                 200},
        // The stop command shows the previous result: 0 before any.
        Scripted{"StopInTheFirstCycle", "5\n6\ns\n", " x = 5\n y = 6\n Operation: s\n Resultat = 0\n", "", 0},
        Scripted{"HexWrapAround", "$7FFF\n1\n+\n0\n0\nS\n",
                 " x = $7FFF\n y = 1\n Operation: +\n Resultat = -32768\n" + kStop + "-32768\n", "", 0},
        Scripted{"MostNegativeQuotientWraps", "-$8000\n-1\n/\n0\n0\nS\n",
                 " x = -$8000\n y = -1\n Operation: /\n Resultat = -32768\n" + kStop + "-32768\n", "", 0},
        // The empty operation line's result follows one more, dropped, line.
        Scripted{"EmptyOperationLine", "1\n2\n\ndropped\n0\n0\nS\n",
                 " x = 1\n y = 2\n Operation: \ndropped\n Resultat = 0\n" + kStop + "0\n", "", 0},
        // Every end leaves the transcript on a fresh line.
        Scripted{"EndOfInputAtX", "", " x = \n", "", 255}, Scripted{"EndOfInputAtY", "1\n", " x = 1\n y = \n", "", 255},
        Scripted{"EndOfInputAtOperation", "1\n2\n", " x = 1\n y = 2\n Operation: \n", "", 255},
        Scripted{"EndOfInputAfterAnEmptyLine", "\n", " x = \n", "", 255},
        Scripted{"LastLineWithoutLineEnd", "6\n7\n*\n0\n0\nS",
                 " x = 6\n y = 7\n Operation: *\n Resultat = 42\n" + kStop + "42\n", "", 0},
        Scripted{"CrAndCrLfLineEnds", "6\r7\r\n-\r\r\n0\n0\nS\n",
                 " x = 6\n y = 7\n Operation: -\n Resultat = -1\n x = \n0\n y = 0\n Operation: S\n Resultat = -1\n", "",
                 0},
        // Tab and other control codes are ignored, Backspace takes one back.
        Scripted{"LineEditing", "1\t2\n45\b6\n\b\b+\x01\n0\n0\nS\n",
                 " x = 12\n y = 46\n Operation: +\n Resultat = 58\n" + kStop + "58\n", "", 0},
        Scripted{"LongLineKeeps126Characters", "9" + std::string(200, ' ') + "x\n1\n+\n0\n0\nS\n",
                 " x = 9" + std::string(125, ' ') + "\n y = 1\n Operation: +\n Resultat = 10\n" + kStop + "10\n", "",
                 0},
        Scripted{"HighCodesAreCharacters", "1\n1\n\xe9\n0\n0\nS\n",
                 " x = 1\n y = 1\n Operation: \xe9\n Resultat = 0\n" + kStop + "0\n", "", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// A closed standard file is opened on /dev/null before the console opens
// anything, so none of its own descriptors can be taken for one.
TEST(Program, ClosedStandardFilesEndWithTheirCodes) {
  const struct {
    int closed;
    const char* input;
    const char* out;
    const char* err;
    int exit_code;
  } cases[] = {
      {0, "", " x = \n", "", 255},             // input that has ended
      {1, "3\n4\n+\n0\n0\nS\n", "", "", 255},  // output that fails, even for "S"
      {2, "abc\n", " x = abc\n", "", 106},     // only the report is lost
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunCalc16Without(c.closed, c.input);
    EXPECT_EQ(c.out, run.out) << c.closed;
    EXPECT_EQ(c.err, run.err) << c.closed;
    EXPECT_EQ(c.exit_code, run.exit_code) << c.closed;
  }
}

// The session the web page's test also runs: the page, the terminal and a
// pipe must all show this transcript.
TEST(Program, SessionGivesTheTranscriptEveryConsoleShows) {
  const ProgramRun run = RunCalc16(SessionFixture("session.input"));
  EXPECT_EQ(SessionFixture("session.expected"), run.out);
  EXPECT_EQ(0, run.exit_code);
}

// The prompt must arrive before calc16 waits for its answer, or a driver
// that answers prompts would wait forever.
TEST(Program, ShowsEachPromptBeforeWaitingForTheAnswer) {
  const PipedCalc16 calc = StartCalc16OnPipes();
  std::string seen;
  auto expect = [&](const std::string& prompt) {
    while (seen.size() < prompt.size()) {
      pollfd fd{calc.from_child, POLLIN, 0};
      ASSERT_EQ(1, poll(&fd, 1, kPatienceMs)) << "no prompt; seen so far: " << seen;
      char chunk[256];
      const ssize_t got = read(calc.from_child, chunk, sizeof chunk);
      ASSERT_GT(got, 0);
      seen.append(chunk, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(prompt, seen);
    seen.clear();
  };
  auto answer = [&](const char* line) {
    ASSERT_GT(write(calc.to_child, line, std::char_traits<char>::length(line)), 0);
  };
  expect(" x = ");
  answer("3\n");
  expect("3\n y = ");
  answer("4\n");
  expect("4\n Operation: ");
  // The last answer alone, with no line end, then the end of the input: a
  // read of one byte, and still a line.
  answer("s");
  close(calc.to_child);
  expect("s\n Resultat = 0\n");
  int status = 0;
  waitpid(calc.pid, &status, 0);
  EXPECT_EQ(0, WEXITSTATUS(status));
  close(calc.from_child);
}

// calc16 with its keyboard a terminal of its own and its screen
// redirected to a pipe (`calc16 > log`): the terminal's side to type at,
// the pipe's end to read the log from.
struct RedirectedFromATerminal {
  pid_t pid;
  int terminal;
  int log;
};

// The terminal in line mode with echo, or with only those of the two that
// `line_mode_and_echo` holds.
RedirectedFromATerminal StartRedirectedFromATerminal(tcflag_t line_mode_and_echo = ICANON | ECHO) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
  termios settings = {};
  tcgetattr(slave, &settings);
  settings.c_lflag = (settings.c_lflag & ~tcflag_t{ICANON | ECHO}) | line_mode_and_echo;
  tcsetattr(slave, TCSANOW, &settings);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  int log[2];
  if (pipe2(log, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const pid_t pid = Spawn({CALC16_PATH}, {slave, log[1]});
  close(slave);
  close(log[1]);
  return {pid, master, log[0]};
}

// Reads the log until `until` shows in it, or to its end with "".
void ReadLog(int log, std::string& written, const std::string& until = "") {
  char chunk[256];
  while (until.empty() || written.find(until) == std::string::npos) {
    const ssize_t got = read(log, chunk, sizeof chunk);
    if (got <= 0) return;
    written.append(chunk, static_cast<std::size_t>(got));
  }
}

// The log holds the typed lines only when the terminal echoes none: it
// echoes whole lines, as typed and edited, only in its line mode.
TEST(Program, TypedLinesGoIntoTheLogOnlyWhenTheTerminalDoesNotEchoThem) {
  for (const tcflag_t mode : {tcflag_t{ICANON | ECHO}, tcflag_t{ICANON}, tcflag_t{ECHO}}) {
    const bool terminal_echoes = mode == (ICANON | ECHO);
    const RedirectedFromATerminal calc = StartRedirectedFromATerminal(mode);
    const std::string typed = "3\n4\n+\n0\n0\nS\n";
    ASSERT_EQ(static_cast<ssize_t>(typed.size()), write(calc.terminal, typed.data(), typed.size()));
    std::string written;
    ReadLog(calc.log, written);
    close(calc.log);
    const int status = WaitExit(calc.pid);
    close(calc.terminal);
    ASSERT_TRUE(WIFEXITED(status)) << terminal_echoes;
    EXPECT_EQ(0, WEXITSTATUS(status)) << terminal_echoes;
    EXPECT_EQ(terminal_echoes
                  ? " x =  y =  Operation:  Resultat = 7\n x =  y =  Operation:  Resultat = 7\n"
                  : " x = 3\n y = 4\n Operation: +\n Resultat = 7\n x = 0\n y = 0\n Operation: S\n Resultat = 7\n",
              written);
  }
}

// The keyboard terminal goes away (its other side closed): reading it fails
// for good, which is the end of the input.
TEST(Program, KeyboardTerminalThatGoesAwayEndsTheInput) {
  const RedirectedFromATerminal calc = StartRedirectedFromATerminal();
  ASSERT_EQ(2, write(calc.terminal, "1\n", 2));
  std::string written;
  ReadLog(calc.log, written, " y = ");
  close(calc.terminal);
  ReadLog(calc.log, written);
  close(calc.log);
  const int status = WaitExit(calc.pid);
  ASSERT_NE(-1, status) << "calc16 did not end when its keyboard went away";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(255, WEXITSTATUS(status));
  EXPECT_EQ(" x =  y = \n", written);
}

}  // namespace
}  // namespace calc16_test
