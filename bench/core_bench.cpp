// The core alone, over a console that types from memory: reading entries,
// and whole dialogue cycles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "calculator/program.h"
#include "channel/read.h"
#include "tests/run_state.h"

namespace {

// Thrown to leave the dialogue once the benchmark has its iterations.
struct Done {};

// Replays the given lines in a ring, with no real input or output. Given a state, it drives the
// benchmark's loop from ReadBuf; without one, the caller's own loop decides when to end.
class LoopingConsole final : public console::Console {
 public:
  LoopingConsole(const std::string_view* lines, std::size_t count, benchmark::State* state = nullptr)
      : lines_(lines), count_(count), state_(state) {}

  void TakeTitle() override {}
  int ReadBuf(console::Char* buffer, int) override {
    // Each pass over the lines is one iteration of the benchmark.
    if (state_ != nullptr && next_ == 0 && !state_->KeepRunning()) throw Done{};
    const std::string_view line = lines_[next_];
    next_ = (next_ + 1) % count_;
    std::copy(line.begin(), line.end(), buffer);
    // The buffer's size is not checked, so the lines must stay short. The count returned includes
    // CR LF: "42" gives 4.
    buffer[line.size()] = '\r';
    buffer[line.size() + 1] = '\n';
    return static_cast<int>(line.size()) + 2;
  }
  void WriteBuf(const console::ChannelBuffer& chars, int count) override {
    // Keeps the compiler from dropping the work that produced the output.
    benchmark::DoNotOptimize(chars);
    benchmark::DoNotOptimize(count);
  }
  void HandleEvents() override {}
  void RunInactive() override {}
  void ShowErrorBox(const char*) override {}
  [[noreturn]] void EndProcess(int) override { throw Done{}; }

 private:
  // Borrowed, not copied: the array must outlive the console.
  const std::string_view* lines_;
  std::size_t count_;
  benchmark::State* state_;
  std::size_t next_ = 0;
};

void ReadEntry(benchmark::State& state) {
  static constexpr std::array<std::string_view, 6> kEntries = {"42", "-32768", "$7FFF", "  1234  ", "+7", "-$10"};
  LoopingConsole console(kEntries.data(), kEntries.size());
  calc16_test::ResetRunState();
  channel::Bind(channel::INPUT, console);
  for (auto _ : state) {
    benchmark::DoNotOptimize(channel::ReadNumber(channel::INPUT));
    // Takes the rest of the line, trailing blanks and CR LF, so that each iteration starts on a
    // new entry.
    channel::SkipLine(channel::INPUT);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadEntry);

void DialogueCycle(benchmark::State& state) {
  // Three lines make a cycle, so the twelve make four. None is a stop command or divides by zero,
  // so the dialogue goes on until ReadBuf throws.
  static constexpr std::array<std::string_view, 12> kCycles = {"12345", "-678", "+", "-32768", "-1", "*",
                                                               "$7FFF", "3",    "/", "17",     "42", "-"};
  LoopingConsole console(kCycles.data(), kCycles.size(), &state);
  calc16_test::ResetRunState();
  try {
    calculator::RunProgram(console);
  } catch (const Done&) {
  }
  // One iteration is four cycles.
  state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(DialogueCycle);

}  // namespace

BENCHMARK_MAIN();
