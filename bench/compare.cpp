// Throughput, memory and start-up of calc16, each beside the floor the
// machine sets and beside bc doing the same work.
// Usage: calc16-compare [--quick]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/process_timer.h"

namespace calc16_bench {
namespace {

// N cycles of random operands and all four operations, then the stop
// command; and the same N results as a bc program, with bc's own 16-bit
// wrap-around (bc's division already truncates toward zero).
void WriteWorkload(int cycles, const std::string& calc16_input, const std::string& bc_input) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> operand(-32768, 32767);
  std::ofstream calc16(calc16_input), bc(bc_input);
  bc << "define w(v) { auto r; r = v % 65536; if (r < 0) r += 65536; "
        "if (r >= 32768) r -= 65536; return r; }\n";
  const char operations[] = "+-*/";
  for (int i = 0; i < cycles; ++i) {
    const char operation = operations[i % 4];
    const int x = operand(random);
    int y = operand(random);
    if (operation == '/' && y == 0) y = 1;  // division by zero would end the run
    calc16 << x << '\n' << y << '\n' << operation << '\n';
    bc << "w((" << x << ")" << operation << "(" << y << "))\n";
  }
  calc16 << "0\n0\nS\n";
}

// Whether bc printed calc16's results, in order: all but the stop's line.
// Read as streams, so that this process stays small: a child's peak memory
// counts the process it was forked from.
bool SameResults(const std::string& transcript, const std::string& bc_output) {
  std::ifstream ours(transcript), theirs(bc_output);
  constexpr std::string_view kLabel = " Resultat = ";
  std::string line, result, pending;
  bool have_pending = false;
  while (std::getline(ours, line)) {
    if (line.compare(0, kLabel.size(), kLabel) != 0) continue;
    if (have_pending && (!std::getline(theirs, result) || result != pending)) return false;
    pending = line.substr(kLabel.size());
    have_pending = true;
  }
  return have_pending && !std::getline(theirs, result);
}

struct Figures {
  int cycles;
  double calc16;
  double floor;
  double bc;
  long max_rss_kb;
};

Figures Measure(const std::string& calc16, int cycles, int runs, const std::string& dir) {
  const std::string input = dir + "/input", bc_input = dir + "/input.bc",
                    transcript = dir + "/transcript", bc_output = dir + "/bc-output";
  WriteWorkload(cycles, input, bc_input);

  // The same work: bc's results must be calc16's (all but the stop's line).
  RunProgram({calc16}, input, transcript);
  RunProgram({"bc", "-q", bc_input}, "/dev/null", bc_output);
  if (!SameResults(transcript, bc_output)) {
    std::fprintf(stderr, "bc and calc16 disagree at N = %d\n", cycles);
    std::exit(1);
  }

  std::vector<double> calc16_times, floor_times, bc_times;
  long max_rss_kb = 0;
  for (int run = 0; run < runs; ++run) {
    const Timed timed = RunProgram({calc16}, input, "/dev/null");
    if (timed.exit_code != 0) {
      std::fprintf(stderr, "calc16 ended with %d\n", timed.exit_code);
      std::exit(1);
    }
    calc16_times.push_back(timed.seconds);
    max_rss_kb = std::max(max_rss_kb, timed.max_rss_kb);
    floor_times.push_back(RunProgram({"cat", "-", transcript}, input, "/dev/null").seconds);
    bc_times.push_back(RunProgram({"bc", "-q", bc_input}, "/dev/null", "/dev/null").seconds);
  }
  return {cycles, Median(calc16_times), Median(floor_times), Median(bc_times), max_rss_kb};
}

int Main(bool quick) {
  char dir[] = "/tmp/calc16-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::vector<int> sizes = quick ? std::vector<int>{1000, 10000}
                                       : std::vector<int>{1000, 100000, 1000000};
  const int runs = quick ? 3 : 5;

  std::printf("Throughput (median of %d runs; the floor is cat moving the same input and transcript)\n\n",
              runs);
  std::printf("| N | calc16 s | cycles/s | ns/cycle | floor s | calc16/floor | bc s | bc/calc16 | peak RSS KiB |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const int cycles : sizes) {
    const Figures f = Measure(CALC16_PATH, cycles, runs, dir);
    std::printf("| %d | %.4f | %.0f | %.0f | %.4f | %.1f | %.4f | %.1f | %ld |\n", f.cycles, f.calc16,
                f.cycles / f.calc16, 1e9 * f.calc16 / f.cycles, f.floor, f.calc16 / f.floor, f.bc,
                f.bc / f.calc16, f.max_rss_kb);
    std::fflush(stdout);
  }

  std::vector<double> ours, least;
  for (int run = 0; run < (quick ? 5 : 51); ++run) {
    ours.push_back(SecondsToFirstOutput(CALC16_PATH, 5));
    least.push_back(SecondsToFirstOutput(FIVE_BYTES_PATH, 5));
  }
  std::printf("\nStart-up to the first prompt on a pipe (median of %zu): calc16 %.0f us, "
              "a C program writing the same five bytes %.0f us, ratio %.2f\n",
              ours.size(), 1e6 * Median(ours), 1e6 * Median(least), Median(ours) / Median(least));

  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace calc16_bench

int main(int argc, char** argv) {
  return calc16_bench::Main(argc > 1 && std::strcmp(argv[1], "--quick") == 0);
}
