// Throughput, memory and start-up of calc16, each beside the floor the
// machine sets and beside bc doing the same work.
// Usage: calc16-compare [--quick] [PROGRAM] | --pair PROGRAM PROGRAM
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/process_timer.h"

namespace calc16_bench {
namespace {

// An operand as a person might type it: decimal, or one time in five "$"
// and hexadecimal digits.
std::string Entry(int value, std::mt19937& random) {
  if (random() % 5 != 0) return std::to_string(value);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%s$%X", value < 0 ? "-" : "", static_cast<unsigned>(std::abs(value)));
  return hex;
}

// N cycles of random operands and operations in random order, then the stop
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
    const char operation = operations[random() % 4];
    const int x = operand(random);
    int y = operand(random);
    if (operation == '/' && y == 0) y = 1;  // division by zero would end the run
    calc16 << Entry(x, random) << '\n' << Entry(y, random) << '\n' << operation << '\n';
    bc << "w((" << x << ")" << operation << "(" << y << "))\n";
  }
  calc16 << "0\n0\nS\n";
}

// Writes the file at `path` again in one write: a file written in small
// writes is read back more slowly (the page cache holds it in small
// pieces), which would make the floor slower than cat at its fastest.
void WriteInOneGo(const std::string& path) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || close(fd) != 0) {
    std::fprintf(stderr, "cannot write %s again\n", path.c_str());
    std::exit(1);
  }
}

// Runs this process and the programs it times on one processor, the last
// it may use, so that a pair always meets the same processor and caches.
void PinToOneProcessor() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (std::size_t cpu = CPU_SETSIZE; cpu-- > 0;) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return;
  }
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

// The median of ratios taken pair by pair, each pair run back to back so
// that both see the same machine; and the least and the most of them.
struct Ratio {
  double median;
  double least;
  double most;
};

Ratio Summary(std::vector<double> ratios) {
  const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
  return {Median(ratios), *least, *most};
}

struct Figures {
  int cycles;
  double calc16;      // seconds, file to /dev/null
  double floor_rate;  // bytes a second cat moves, file to /dev/null
  Ratio file;         // calc16 over cat, file to /dev/null
  Ratio pipes;        // calc16 over cat, both sides pipes
  double bc;          // seconds
  Ratio bc_over;      // bc over calc16
  long max_rss_kb;
};

Timed Run(const std::vector<std::string>& argv, const std::string& input, const std::string& output) {
  const Timed timed = RunProgram(argv, input, output);
  if (timed.exit_code != 0) {
    std::fprintf(stderr, "%s ended with %d\n", argv.back().c_str(), timed.exit_code);
    std::exit(1);
  }
  return timed;
}

Figures Measure(const std::string& calc16, int cycles, int runs, const std::string& dir) {
  const std::string input = dir + "/input", bc_input = dir + "/input.bc", transcript = dir + "/transcript",
                    bc_output = dir + "/bc-output";
  WriteWorkload(cycles, input, bc_input);
  WriteInOneGo(input);

  // The same work: bc's results must be calc16's (all but the stop's line).
  RunProgram({calc16}, input, transcript);
  WriteInOneGo(transcript);
  RunProgram({"bc", "-q", bc_input}, "/dev/null", bc_output);
  if (!SameResults(transcript, bc_output)) {
    std::fprintf(stderr, "bc and calc16 disagree at N = %d\n", cycles);
    std::exit(1);
  }

  // Through pipes on both sides; its floor moves the same input and
  // transcript through the same two pipes.
  const std::string piped = "cat " + input + " | " + calc16 + " | cat";
  const std::string piped_floor = "cat " + input + " | cat - " + transcript + " | cat";

  std::vector<double> calc16_times, floor_times, file, pipes, bc_times, bc_over;
  for (int run = 0; run < runs; ++run) {
    const Timed ours = Run({calc16}, input, "/dev/null");
    calc16_times.push_back(ours.seconds);
    floor_times.push_back(Run({"cat", "-", transcript}, input, "/dev/null").seconds);
    file.push_back(ours.seconds / floor_times.back());
    pipes.push_back(Run({"sh", "-c", piped}, "/dev/null", "/dev/null").seconds /
                    Run({"sh", "-c", piped_floor}, "/dev/null", "/dev/null").seconds);
    const double bc = Run({"bc", "-q", bc_input}, "/dev/null", "/dev/null").seconds;
    bc_times.push_back(bc);
    bc_over.push_back(bc / Run({calc16}, input, "/dev/null").seconds);
  }
  const double moved = static_cast<double>(std::filesystem::file_size(input) + std::filesystem::file_size(transcript));
  return {cycles,           Median(calc16_times), moved / Median(floor_times),        Summary(file), Summary(pipes),
          Median(bc_times), Summary(bc_over),     PeakMemoryKb({calc16}, input, runs)};
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

int Main(bool quick, const char* program) {
  PinToOneProcessor();
  char dir[] = "/tmp/calc16-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::vector<int> sizes = quick ? std::vector<int>{1000, 10000} : std::vector<int>{1000, 100000, 1000000};
  const int runs = quick ? 3 : 21;

  std::printf(
      "Throughput (%d runs on one processor; ratios are the median of paired runs, least and most\n"
      "in brackets; the floor is cat moving the same input and transcript, files written in one go)\n\n",
      runs);
  std::printf(
      "| N | calc16 s | ns/cycle | floor GB/s | calc16/floor, file | calc16/floor, pipes | bc s | bc/calc16 | peak RSS "
      "KiB |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  std::vector<Figures> all;
  for (const int cycles : sizes) {
    const Figures f = Measure(program, cycles, runs, dir);
    all.push_back(f);
    std::printf("| %d | %.4f | %.0f | %.2f | %.1f (%.1f-%.1f) | %.1f (%.1f-%.1f) | %.4f | %.1f (%.1f-%.1f) | %ld |\n",
                f.cycles, f.calc16, 1e9 * f.calc16 / f.cycles, f.floor_rate / 1e9, f.file.median, f.file.least,
                f.file.most, f.pipes.median, f.pipes.least, f.pipes.most, f.bc, f.bc_over.median, f.bc_over.least,
                f.bc_over.most, f.max_rss_kb);
    std::fflush(stdout);
  }

  std::vector<double> ours, least;
  for (int run = 0; run < (quick ? 5 : 51); ++run) {
    ours.push_back(SecondsToFirstOutput(program, 5));
    least.push_back(SecondsToFirstOutput(FIVE_BYTES_PATH, 5));
  }
  const double start_ratio = Median(ours) / Median(least);
  std::printf(
      "\nStart-up to the first prompt on a pipe (median of %zu): calc16 %.0f us, "
      "a C program writing the same five bytes %.0f us, ratio %.2f\n",
      ours.size(), 1e6 * Median(ours), 1e6 * Median(least), start_ratio);

  std::filesystem::remove_all(dir);
  if (quick) {
    std::printf("\nGoals: not judged in a quick run, whose sizes are too small for them; bench/run judges them\n");
    return 0;
  }
  const Figures& largest = all.back();
  bool all_met = true;
  const auto goal = [&all_met](const char* what, double figure, bool met) {
    std::printf("- %s: %.2f, %s\n", what, figure, Verdict(met));
    all_met = all_met && met;
  };
  std::printf("\nGoals at N = %d:\n", largest.cycles);
  goal("calc16/floor, file to /dev/null <= 8", largest.file.median, largest.file.median <= 8);
  goal("calc16/floor, through pipes <= 3", largest.pipes.median, largest.pipes.median <= 3);
  goal("bc/calc16 >= 40", largest.bc_over.median, largest.bc_over.median >= 40);
  std::printf("- peak memory the same at N = %d and N = %d: %ld and %ld KiB, %s\n", all.front().cycles, largest.cycles,
              all.front().max_rss_kb, largest.max_rss_kb, Verdict(largest.max_rss_kb <= all.front().max_rss_kb + 64));
  all_met = all_met && largest.max_rss_kb <= all.front().max_rss_kb + 64;
  goal("start-up <= 1.1 x the C program", start_ratio, start_ratio <= 1.1);
  return all_met ? 0 : 1;
}

// Two builds of calc16 over the same million cycles, run in turn, the one
// that goes first swapped from pair to pair, so that both see the same
// machine: the median of the second's time over the first's. Where a
// program file's pages happen to land moves its time by up to 3 %, so two
// copies of one file can differ by that much: each build runs from copies
// of its own, in turn, and the figure is the build's rather than a copy's.
int ComparePair(const std::string& first, const std::string& second) {
  PinToOneProcessor();
  char dir[] = "/tmp/calc16-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string input = std::string(dir) + "/input",
                    transcripts[] = {std::string(dir) + "/first", std::string(dir) + "/second"};
  WriteWorkload(1000000, input, std::string(dir) + "/input.bc");
  WriteInOneGo(input);
  constexpr int kCopies = 4;
  std::vector<std::string> copies[2];
  for (int build = 0; build < 2; ++build) {
    for (int copy = 0; copy < kCopies; ++copy) {
      // Names of one length, so that neither build's arguments move its stack.
      copies[build].push_back(std::string(dir) + "/" + "ab"[build] + std::to_string(copy));
      std::filesystem::copy_file(build == 0 ? first : second, copies[build].back());
    }
  }
  Run({first}, input, transcripts[0]);
  Run({second}, input, transcripts[1]);
  std::ifstream one(transcripts[0]), other(transcripts[1]);
  if (!std::equal(std::istreambuf_iterator<char>(one), {}, std::istreambuf_iterator<char>(other), {})) {
    std::printf("note: the two transcripts differ\n");
  }
  constexpr int kPairs = 31;
  std::vector<double> first_times, second_times, ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    double times[2];
    for (int turn = 0; turn < 2; ++turn) {
      const int which = (pair + turn) % 2;
      times[which] = Run({copies[which][static_cast<std::size_t>(pair % kCopies)]}, input, "/dev/null").seconds;
    }
    first_times.push_back(times[0]);
    second_times.push_back(times[1]);
    ratios.push_back(times[1] / times[0]);
  }
  const Ratio ratio = Summary(ratios);
  std::printf("%s: %.1f ms\n%s: %.1f ms\nsecond/first, median of %d pairs: %.3f (%.3f-%.3f)\n", first.c_str(),
              1e3 * Median(first_times), second.c_str(), 1e3 * Median(second_times), kPairs, ratio.median, ratio.least,
              ratio.most);
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace calc16_bench

// Usage: calc16-compare [--quick] [PROGRAM]; PROGRAM is the calc16 built
// beside it unless given. calc16-compare --pair FIRST SECOND times two
// builds against each other. calc16-compare --workload N FILE writes the
// input of N cycles the figures are taken over, for other measures of it.
int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--pair") == 0) return calc16_bench::ComparePair(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--workload") == 0) {
    calc16_bench::WriteWorkload(std::atoi(argv[2]), argv[3], "/dev/null");
    return 0;
  }
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int program = quick ? 2 : 1;
  return calc16_bench::Main(quick, argc > program ? argv[program] : CALC16_PATH);
}
