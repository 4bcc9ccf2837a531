#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace calc16_test {

/// What a run of the real calc16 printed and how it ended.
struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when killed by a signal
  int signal = 0;
  long max_rss_kb = 0;
};

/// Runs the built calc16 with `input` on a pipe as standard input, and
/// `arguments` on its command line.
ProgramRun RunCalc16(std::string_view input, const std::vector<std::string>& arguments = {});

/// The same, started with its standard file `closed` (0, 1 or 2) closed.
ProgramRun RunCalc16Without(int closed, std::string_view input);

/// Runs the built calc16 with the file at `path` as standard input.
ProgramRun RunCalc16FromFile(const char* path);

/// calc16 running with pipes for its standard input and output, for a test
/// that talks to it line by line; the caller waits for it and closes both.
struct PipedCalc16 {
  pid_t pid;
  int to_child;    // its standard input
  int from_child;  // its standard output
};
PipedCalc16 StartCalc16OnPipes();

}  // namespace calc16_test
