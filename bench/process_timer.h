#pragma once

#include <string>
#include <vector>

namespace calc16_bench {

/// How one run of a program went.
struct Timed {
  double seconds;
  long max_rss_kb;
  int exit_code;
};

/// Runs `argv` with standard input and output on the given files.
Timed RunProgram(const std::vector<std::string>& argv, const std::string& input, const std::string& output);

/// The most memory `argv` held at once (KiB), over `runs` runs from
/// `input`, each laid out at the same addresses where the system allows:
/// where the loader happens to place the libraries otherwise moves the
/// figure by a hundred KiB or more from run to run.
long PeakMemoryKb(const std::vector<std::string>& argv, const std::string& input, int runs);

/// The time from starting `program` until its first `bytes` bytes of
/// output arrive through a pipe; its standard input is a pipe left open.
double SecondsToFirstOutput(const std::string& program, int bytes);

double Median(std::vector<double> values);

}  // namespace calc16_bench
