/*
 * Starts a program as a child and measures it, either over its whole run with files as input and
 * output, or only until its first bytes come through a pipe. Peak memory is the highest of several
 * whole runs, made while address randomisation is switched off for this process and so for its
 * children. Times come from a steady clock, which changes to the system time do not move.
 */
#include "bench/process_timer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "tests/e2e/spawn.h"

namespace calc16_bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

Timed RunProgram(const std::vector<std::string>& argv, const std::string& input, const std::string& output) {
  const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) throw std::runtime_error("cannot open " + input + " or " + output);
  // The files are already open, so only the start, the run and the wait are timed.
  const auto start = Clock::now();
  const pid_t pid = calc16_test::Spawn(argv, {in, out});
  close(in);
  close(out);
  int status = 0;
  rusage usage = {};
  wait4(pid, &status, 0, &usage);
  // A child ended by a signal has no exit code and gives -1.
  return {Since(start), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

long PeakMemoryKb(const std::vector<std::string>& argv, const std::string& input, int runs) {
  // Inherited by the children and taken up by their exec. A sandbox may
  // refuse it: the figure is then taken as it comes, and says so.
  const int kept = personality(0xffffffff);
  // The query above changes nothing and returns the current flags; they are kept and one bit is
  // added.
  const bool fixed = kept != -1 && personality(static_cast<unsigned long>(kept) | ADDR_NO_RANDOMIZE) != -1;
  if (!fixed) std::fprintf(stderr, "peak memory: the address layout could not be fixed; it moves from run to run\n");
  long most = 0;
  for (int run = 0; run < runs; ++run) most = std::max(most, RunProgram(argv, input, "/dev/null").max_rss_kb);
  if (fixed) personality(static_cast<unsigned long>(kept));
  return most;
}

double SecondsToFirstOutput(const std::string& program, int bytes) {
  int to_child[2], from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const auto start = Clock::now();
  const pid_t pid = calc16_test::Spawn({program}, {to_child[0], from_child[1]});
  close(to_child[0]);
  // With this end closed here, a child that exits early gives end of file instead of a read that
  // waits forever.
  close(from_child[1]);
  char buffer[64];
  int got = 0;
  while (got < bytes) {
    // One read may bring fewer bytes than wanted, or more.
    const ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n <= 0) break;
    got += static_cast<int>(n);
  }
  const double seconds = Since(start);
  // Killed and reaped after the time is taken, so neither step counts in it.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(to_child[1]);
  close(from_child[0]);
  if (got < bytes) throw std::runtime_error(program + " wrote too little");
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle: of four values, the third. There must be at least one.
  return values[values.size() / 2];
}

}  // namespace calc16_bench
