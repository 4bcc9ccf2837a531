// The real calc16 under faults a script can meet: failing output, signals,
// and input that is garbage, holds NUL bytes, or never ends its line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <regex>
#include <stdexcept>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e/spawn.h"

namespace calc16_test {
namespace {

// Runs calc16 with the given descriptors as standard input and output;
// returns its wait status.
int RunWith(int input, int output) {
  const pid_t pid = Spawn({CALC16_PATH}, {input, output});
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(Fault, FailingOutputEndsQuietlyWith255NotBySignal) {
  // Endless input: only the failing output can end the run.
  const int zeros = open("/dev/zero", O_RDONLY);
  const int full = open("/dev/full", O_WRONLY);
  int closed_pipe[2];
  ASSERT_EQ(0, pipe(closed_pipe));
  close(closed_pipe[0]);
  for (const int output : {full, closed_pipe[1]}) {
    const int status = RunWith(zeros, output);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(255, WEXITSTATUS(status));
  }
  close(zeros);
  close(full);
  close(closed_pipe[1]);
}

TEST(Fault, SignalWhileWaitingForALineEndsWith255OnAFreshLine) {
  for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    const PipedCalc16 calc = StartCalc16OnPipes();
    std::string transcript;
    char chunk[256];
    ssize_t got = read(calc.from_child, chunk, sizeof chunk);  // it waits for x now
    ASSERT_GT(got, 0);
    transcript.append(chunk, static_cast<std::size_t>(got));
    kill(calc.pid, signal_number);
    while ((got = read(calc.from_child, chunk, sizeof chunk)) > 0)
      transcript.append(chunk, static_cast<std::size_t>(got));
    int status = 0;
    waitpid(calc.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << signal_number;
    EXPECT_EQ(255, WEXITSTATUS(status)) << signal_number;
    EXPECT_EQ(" x = \n", transcript) << signal_number;
    close(calc.to_child);
    close(calc.from_child);
  }
}

// A file of `cycles` cycles of 1 + 1, and the stop command after them
// when `stop`, open at its start and already unlinked; -1 when it cannot
// be made.
int CyclesFile(int cycles, bool stop = false) {
  std::string text;
  for (int i = 0; i < cycles; ++i) text += "1\n1\n+\n";
  if (stop) text += "0\n0\nS\n";
  char path[] = "/tmp/calc16-cycles-XXXXXX";
  const int file = mkostemp(path, O_CLOEXEC);
  if (file < 0) return -1;
  unlink(path);
  if (write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(file);
    return -1;
  }
  lseek(file, 0, SEEK_SET);
  return file;
}

// Waits until calc16 waits for its output to take what it writes.
bool WaitUntilHeldWriting(pid_t pid) {
  for (int waited = 0; waited < kPatienceMs; waited += 5) {
    if (WaitsToWrite(pid)) return true;
    usleep(5000);
  }
  return false;
}

// Output that its reader does not take holds calc16 in a write: a signal
// ends it with 255, after a short wait for the output when the reader
// never takes it; and when the reader takes it once the signal came,
// before calc16 works through the rest of what it has read already, up to
// a stop command there that would end it with 0.
TEST(Fault, SignalWhileTheOutputIsHeldEndsWith255) {
  const struct {
    int signal_number;
    int cycles;  // in the input, read in one go when short
    bool stop;   // the input ends with the stop command
    bool taken;  // the output is read once the signal came
  } cases[] = {
      {SIGINT, 100000, false, false}, {SIGTERM, 100000, false, false}, {SIGTERM, 9000, true, true},
      {SIGINT, 9000, true, true},     {SIGHUP, 9000, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signal_number << (c.taken ? ", output taken after it" : ""));
    const int file = CyclesFile(c.cycles, c.stop);
    ASSERT_GE(file, 0);
    int held[2];  // calc16 gets only the end it writes to
    ASSERT_EQ(0, pipe2(held, O_CLOEXEC));
    const pid_t pid = Spawn({CALC16_PATH}, {file, held[1]});
    close(held[1]);
    close(file);
    if (!WaitUntilHeldWriting(pid)) {
      WaitExit(pid, 0);
      FAIL() << "calc16 never filled its output";
    }
    kill(pid, c.signal_number);
    if (c.taken) {
      char chunk[4096];
      while (read(held[0], chunk, sizeof chunk) > 0) {
      }
    }
    const int status = WaitExit(pid);
    close(held[0]);
    ASSERT_NE(-1, status) << "calc16 did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(255, WEXITSTATUS(status));
  }
}

// A terminal as standard input that goes away (its other side closed)
// fails the read: that is the end of the input, never a read to try again.
TEST(Fault, TerminalInputThatGoesAwayEndsWith255) {
  int master = -1, terminal = -1;
  ASSERT_EQ(0, openpty(&master, &terminal, nullptr, nullptr, nullptr));
  fcntl(master, F_SETFD, FD_CLOEXEC);  // calc16 gets only the terminal's own side
  int output[2];
  ASSERT_EQ(0, pipe2(output, O_CLOEXEC));
  const pid_t pid = Spawn({CALC16_PATH}, {terminal, output[1]});
  close(output[1]);
  close(terminal);
  char prompt[5];
  ASSERT_EQ(5, read(output[0], prompt, sizeof prompt));  // it waits for x now
  close(master);
  const int status = WaitExit(pid);
  close(output[0]);
  ASSERT_NE(-1, status) << "calc16 did not end";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(255, WEXITSTATUS(status));
}

// A non-blocking output that fills up (a pipe set so by whoever reads it)
// still gets every byte, and the end of the input is still the end.
TEST(Fault, EndOfInputAfterANonBlockingOutputWasFullEndsWith255) {
  const int file = CyclesFile(20000);
  ASSERT_GE(file, 0);
  int out[2];
  ASSERT_EQ(0, pipe2(out, O_CLOEXEC));
  fcntl(out[1], F_SETFL, O_NONBLOCK);
  const pid_t pid = Spawn({CALC16_PATH}, {file, out[1]});
  close(out[1]);
  close(file);
  const bool held_up = WaitUntilHeldWriting(pid);
  std::string written;
  char chunk[1 << 16];
  for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;)
    written.append(chunk, static_cast<std::size_t>(got));
  close(out[0]);
  const int status = WaitExit(pid);
  ASSERT_TRUE(held_up) << "calc16 never filled its output";
  ASSERT_NE(-1, status) << "calc16 did not end";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(255, WEXITSTATUS(status));
  EXPECT_TRUE(written.ends_with(" Resultat = 2\n x = \n"));
}

// An input that fails every read (a directory) ends as an input that
// ends does, never as a read to try again.
TEST(Fault, InputThatCannotBeReadEndsWith255) {
  const ProgramRun run = RunCalc16FromFile("/");
  EXPECT_EQ(255, run.exit_code);
  EXPECT_EQ(" x = \n", run.out);
}

TEST(Fault, NulBytesAreIgnoredLikeOtherControlCodes) {
  using namespace std::string_literals;
  const ProgramRun run = RunCalc16(
      "1\0\0 2\n\0"
      "3\n+\0\n0\n0\nS\n"s);
  EXPECT_EQ(
      " x = 1 2\n y = 3\n Operation: +\n Resultat = 4\n"
      " x = 0\n y = 0\n Operation: S\n Resultat = 4\n",
      run.out);
  EXPECT_EQ(0, run.exit_code);
}

// A child's peak memory counts the process it was forked from, so the
// input goes to a file without ever being held whole here: `prefix`, then
// `repeats` times a block of `fill`.
std::string InputFile(const std::string& prefix, char fill, int repeats) {
  char path[] = "/tmp/calc16-input-XXXXXX";
  const int file = mkstemp(path);
  const std::string block(1 << 16, fill);
  bool written = write(file, prefix.data(), prefix.size()) == static_cast<ssize_t>(prefix.size());
  for (int i = 0; i < repeats && written; ++i) {
    written = write(file, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  }
  close(file);
  if (!written) throw std::runtime_error("cannot write the input file");
  return path;
}

ProgramRun RunFromFile(const std::string& path) {
  ProgramRun run = RunCalc16FromFile(path.c_str());
  unlink(path.c_str());
  return run;
}

TEST(Fault, LineOfMegabytesWithoutLineEndKeepsItsFirst126CharactersInFlatMemory) {
  const ProgramRun small = RunFromFile(InputFile("1\n2\n+z", 'z', 0));
  const ProgramRun huge = RunFromFile(InputFile("1\n2\n+", 'z', 128));  // 8 MiB
  EXPECT_EQ(" x = 1\n y = 2\n Operation: +" + std::string(125, 'z') + "\n Resultat = 3\n x = \n", huge.out);
  EXPECT_EQ(255, huge.exit_code);  // then the input ends
  EXPECT_LT(huge.max_rss_kb - small.max_rss_kb, 1024) << "memory grew with the line";
}

TEST(Fault, BinaryGarbageEndsWithADefinedCodeAndItsReport) {
  std::uint32_t state = 12345;
  for (int run_number = 0; run_number < 20; ++run_number) {
    std::string garbage(1 << 16, '\0');
    for (char& byte : garbage) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<char>(state >> 24);
    }
    const ProgramRun run = RunCalc16(garbage);
    ASSERT_EQ(0, run.signal) << run_number;
    if (run.exit_code == 0 || run.exit_code == 255) {
      EXPECT_EQ("", run.err);
    } else {
      EXPECT_TRUE(std::regex_match(run.err, std::regex("Runtime error (106|200|201) at 0001:00[0-9A-F]{2}\\.\n")))
          << run.err;
      EXPECT_EQ(run.err.substr(14, 3), std::to_string(run.exit_code));
    }
  }
}

}  // namespace
}  // namespace calc16_test
