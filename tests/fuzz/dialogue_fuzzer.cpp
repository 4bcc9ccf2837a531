// The whole program over arbitrary typed lines: every run must end with one
// of the defined exit codes and the report that goes with it, and exactly as
// the plain reference of the dialogue says.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "calculator/check_sites.h"
#include "calculator/program.h"
#include "channel/text_channel.h"
#include "runtime/stop_program.h"
#include "tests/reference/reference_dialogue.h"
#include "tests/run_state.h"
#include "tests/typed_lines.h"

namespace {

#define REQUIRE(condition) \
  if (!(condition)) __builtin_trap()

struct Ended {
  int code;
};

// Ends like the stream console: input running out closes the console.
class FuzzConsole final : public console::Console {
 public:
  std::vector<std::string> lines;
  std::size_t next = 0;
  std::string box;
  bool box_shown = false;

  void TakeTitle() override {}
  int ReadBuf(console::Char* buffer, int size) override {
    if (next == lines.size()) runtime::StopProgram(runtime::kBreak, runtime::kNoPlace);
    return calc16_test::HandOver(lines[next++], buffer, size);
  }
  void WriteBuf(const console::ChannelBuffer&, int count) override { REQUIRE(count > 0 && count <= 128); }
  void HandleEvents() override {}
  void RunInactive() override {}
  void ShowErrorBox(const char* text) override {
    REQUIRE(!box_shown);
    box_shown = true;
    box = text;
  }
  [[noreturn]] void EndProcess(int code) override { throw Ended{code}; }
};

// The report a failed check at `place` must show.
std::string ReportFor(int code, runtime::Place place) {
  runtime::ReportText text;
  runtime::FormatReport(static_cast<std::uint16_t>(code), place, text);
  return text.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace site = calculator::site;
  FuzzConsole console;
  const std::string typed(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t end = std::min(typed.find('\n', at), typed.size());
    console.lines.push_back(typed.substr(at, end - at));
    at = end + 1;
  }
  calc16_test::ResetRunState();

  int code = -1;
  try {
    calculator::RunProgram(console);
  } catch (const Ended& ended) {
    code = ended.code;
  }
  REQUIRE(code == runtime::EXITCODE);
  switch (code) {
    case 0:
    case 255:
      REQUIRE(!console.box_shown);
      break;
    case 106:
      REQUIRE(console.box == ReportFor(106, site::kReadX) || console.box == ReportFor(106, site::kReadY));
      break;
    case 201:
      REQUIRE(console.box == ReportFor(201, site::kRangeX) || console.box == ReportFor(201, site::kRangeY));
      break;
    case 200:
      REQUIRE(console.box == ReportFor(200, site::kDivide));
      break;
    default:
      __builtin_trap();
  }
  const calc16_test::Reference expected = calc16_test::ReferenceDialogue(console.lines);
  REQUIRE(code == expected.code);
  REQUIRE(console.box == expected.report);
  return 0;
}
