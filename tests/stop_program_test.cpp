/*
 * Checks how a stop runs the chain of exit procedures, what it reports and which code the process
 * ends with. Stop turns the ProcessEnded thrown by the scripted console into a plain code to
 * compare. The exit procedures take no arguments, so they leave their traces in the globals
 * `trail` and `watched`, which a test sets before it stops.
 */
#include <gtest/gtest.h>

#include <string>

#include "channel/text_channel.h"
#include "runtime/checks.h"
#include "runtime/stop_program.h"
#include "tests/run_state.h"
#include "tests/scripted_console.h"

namespace calc16_test {
namespace {

using runtime::Place;

class StopProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    runtime::InstallConsoleExitProcedure(console_);
  }
  int Stop(std::uint16_t code, Place place) {
    try {
      runtime::StopProgram(code, place);
    } catch (const ProcessEnded& ended) {
      return ended.code;
    }
  }
  ScriptedConsole console_{{}};
};

std::string trail;
void Second() { trail += "second:" + std::to_string(channel::INOUTRES); }
void First() {
  trail += "first:" + std::to_string(channel::INOUTRES) + " ";
  // Left set on purpose: "second:0" in the trail shows that the error is cleared before each
  // procedure, not just once at the start.
  channel::INOUTRES = 7;
  runtime::EXITPROC = Second;
}

TEST_F(StopProgramTest, ExitProcedureInstalledWhileRunningRunsNextWithErrorCleared) {
  trail.clear();
  // This takes the place of the procedure SetUp installed, so the console's own does not run here.
  runtime::EXITPROC = First;
  channel::INOUTRES = 106;
  EXPECT_EQ(0, Stop(0, runtime::kNoPlace));
  EXPECT_EQ("first:0 second:0", trail);
}

const ScriptedConsole* watched = nullptr;
void Earlier() { trail += watched->inactive ? "earlier, after the wait" : "earlier, before the wait"; }

// The console keeps the chain it found: a procedure already installed runs
// after the console's own, once the window is closed.
TEST_F(StopProgramTest, ProcedureInstalledBeforeTheConsolesRunsAfterIt) {
  trail.clear();
  watched = &console_;
  // SetUp has already installed the console's procedure; the reset lets Earlier go in first, so
  // that the console finds it in EXITPROC.
  ResetRunState();
  runtime::EXITPROC = Earlier;
  runtime::InstallConsoleExitProcedure(console_);
  EXPECT_EQ(0, Stop(0, runtime::kNoPlace));
  EXPECT_EQ("earlier, after the wait", trail);
}

// 0x016A is 362; its low byte 0x6A is 106.
TEST_F(StopProgramTest, ProcessEndsWithLowEightBitsOfTheCode) { EXPECT_EQ(106, Stop(0x016A, runtime::kNoPlace)); }

TEST_F(StopProgramTest, FailedCheckIsReportedAndConsoleDoesNotWait) {
  EXPECT_EQ(203, Stop(203, Place{2, 0x0ABC}));
  EXPECT_EQ("Runtime error 203 at 0002:0ABC.", console_.box);
  EXPECT_FALSE(console_.inactive);
}

TEST_F(StopProgramTest, OrderlyEndAndBreakLeaveConsoleInactiveWithoutReport) {
  for (const int code : {0, 255}) {
    // The stop before emptied the chain, so it is set up anew. SetUp leaves console_ as it is,
    // hence the separate clearing of `inactive`.
    SetUp();
    console_.inactive = false;
    EXPECT_EQ(code, Stop(static_cast<std::uint16_t>(code), runtime::kNoPlace));
    EXPECT_TRUE(console_.inactive);
    EXPECT_EQ("", console_.box);
    EXPECT_EQ(nullptr, runtime::EXITPROC);
  }
}

TEST(ErrorReport, CodeInDecimalPlaceInFourUpperCaseHexDigits) {
  const struct {
    std::uint16_t code;
    Place place;
    const char* text;
  } cases[] = {
      {106, {1, 0x3D}, "Runtime error 106 at 0001:003D."},
      {200, {1, 0xB4}, "Runtime error 200 at 0001:00B4."},
      {65535, {0xFFFF, 0xABCD}, "Runtime error 65535 at FFFF:ABCD."},
  };
  for (const auto& c : cases) {
    runtime::ReportText text;
    runtime::FormatReport(c.code, c.place, text);
    EXPECT_STREQ(c.text, text.data());
  }
}

TEST_F(StopProgramTest, RangeCheckStopsOnlyOutsideSixteenBits) {
  for (std::int32_t inside : {-32768, 0, 32767}) {
    runtime::CheckRange(inside, runtime::IntegerRange, Place{1, 1});
  }
  // One past each bound, then the 32-bit extremes. The check must see the full value: cut to 16
  // bits, -32769 would become 32767 and pass.
  for (std::int32_t outside : {-32769, 32768, INT32_MIN, INT32_MAX}) {
    try {
      runtime::CheckRange(outside, runtime::IntegerRange, Place{1, 1});
      ADD_FAILURE() << outside << " passed";
    } catch (const ProcessEnded& ended) {
      EXPECT_EQ(201, ended.code);
    }
  }
}

}  // namespace
}  // namespace calc16_test
