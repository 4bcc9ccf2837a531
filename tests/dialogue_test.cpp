#include <gtest/gtest.h>

#include <set>

#include "calculator/check_sites.h"
#include "calculator/dialogue.h"
#include "runtime/stop_program.h"
#include "tests/scripted_console.h"

namespace calc16_test {
namespace {

namespace site = calculator::site;

// Results keep their low 16 bits: 255 * 257 is 65535, which reads as -1, and -32768 / -1 is 32768,
// which wraps back to -32768.
TEST(Arithmetic, SixteenBitResultsWrapAndDivisionTruncates) {
  const struct {
    char op;
    std::int16_t x, y, z;
  } cases[] = {
      {'+', 3, 4, 7},     {'+', 32767, 1, -32768}, {'-', -32768, 1, 32767},   {'-', 5, 9, -4}, {'*', 256, 128, -32768},
      {'*', 256, 256, 0}, {'*', 255, 257, -1},     {'*', -32768, -1, -32768}, {'/', 7, 2, 3},  {'/', -7, 2, -3},
      {'/', 7, -2, -3},   {'/', -7, -2, 3},        {'/', -32768, -1, -32768}, {'/', 1, 2, 0},  {'+', 5, 0, 5},
      {'*', 5, 0, 0},
  };
  for (const auto& c : cases) {
    // The last argument is the previous z; 99 is no case's expected result, so a z wrongly kept
    // would show.
    EXPECT_EQ(c.z, calculator::Compute(static_cast<std::uint8_t>(c.op), c.x, c.y, 99))
        << c.x << ' ' << c.op << ' ' << c.y;
  }
}

TEST(Arithmetic, OnlyTheStopCommandKeepsZAndOtherCodesGiveZero) {
  auto compute = [](char op) { return calculator::Compute(static_cast<std::uint8_t>(op), 3, 4, 99); };
  for (char op : std::string("Ss")) EXPECT_EQ(99, compute(op));
  for (char op : std::string("xX% \r1a\xe9\x1a")) EXPECT_EQ(0, compute(op)) << int{op};
}

// The second cycle would give 2 if it added; 7 shows that the stop command repeats the result of
// the cycle before.
TEST(Dialogue, ShowsEachCycleAndStopsAfterTheStopCommandsResult) {
  const Ending end = RunWithLines({"3", "4", "+", "1", "1", "s"});
  EXPECT_EQ(
      " x = 3\r\n y = 4\r\n Operation: +\r\n Resultat = 7\r\n"
      " x = 1\r\n y = 1\r\n Operation: s\r\n Resultat = 7\r\n",
      end.screen);
  EXPECT_EQ(0, end.code);
  EXPECT_TRUE(end.inactive);
  EXPECT_EQ("", end.box);
}

// Also when a dialogue before it, in the same process, ended on another
// result: the dialogue starts afresh.
TEST(Dialogue, StopInTheFirstCycleShowsZero) {
  ASSERT_TRUE(RunWithLines({"3", "4", "+", "0", "0", "S"}).screen.ends_with(" S\r\n Resultat = 7\r\n"));
  const Ending end = RunWithLines({"5", "6", "S"});
  EXPECT_EQ(" x = 5\r\n y = 6\r\n Operation: S\r\n Resultat = 0\r\n", end.screen);
  EXPECT_EQ(0, end.code);
}

TEST(Dialogue, EntriesTakeOnlyWhatTheyNeedFromALine) {
  // Only the first character of an operation line counts; a second number
  // on a line is dropped; empty lines before a number are passed over.
  const Ending end = RunWithLines({"3 4", "", "", "5", "+abc", "$7FFF", "-$8000", " -", "0", "0", "S"});
  // Cutting at the last " x = " leaves out the closing stop cycle. In the second cycle the
  // operation is the leading space, not the minus, so the result is 0; subtracting would have
  // given 65535, wrapped to -1.
  EXPECT_EQ(
      " x = 3 4\r\n y = \r\n\r\n5\r\n Operation: +abc\r\n Resultat = 8\r\n"
      " x = $7FFF\r\n y = -$8000\r\n Operation:  -\r\n Resultat = 0\r\n",
      end.screen.substr(0, end.screen.rfind(" x = ")));
}

TEST(Dialogue, EmptyOperationLineShowsResultOnlyAfterOneMoreLine) {
  const Ending end = RunWithLines({"1", "2", "", "dropped", "1", "1", "S"});
  // The search starts at 1 to pass over the prompt at position 0, so the text is cut where the
  // second cycle begins.
  EXPECT_EQ(" x = 1\r\n y = 2\r\n Operation: \r\ndropped\r\n Resultat = 0\r\n",
            end.screen.substr(0, end.screen.find(" x = ", 1)));
}

struct Failure {
  const char* name;
  std::vector<std::string> lines;
  int code;
  runtime::Place place;
  const char* screen;  // what was shown before the program ended
};

// GoogleTest finds this overload by argument-dependent lookup and prints the screen text for a
// failing parameter instead of the struct's raw bytes.
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.screen; }

class DialogueFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(DialogueFailure, EndsWithTheErrorAtItsOwnPlace) {
  const Ending end = RunWithLines(GetParam().lines);
  EXPECT_EQ(GetParam().code, end.code);
  EXPECT_EQ(GetParam().code, runtime::EXITCODE);
  EXPECT_EQ(GetParam().place, runtime::ERRORADDR);
  EXPECT_EQ(GetParam().screen, end.screen);
  EXPECT_FALSE(end.inactive);  // the console does not wait after a failed check
}

// $FFFF counts as 65535, not as -1, so it fails the range check. Text that is no number fails
// earlier, at the read, with 106 and a place of its own.
INSTANTIATE_TEST_SUITE_P(
    Entries, DialogueFailure,
    ::testing::Values(
        Failure{"X32768", {"32768"}, 201, site::kRangeX, " x = 32768\r\n"},
        Failure{"XMinus32769", {"-32769"}, 201, site::kRangeX, " x = -32769\r\n"},
        Failure{"XAbc", {"abc"}, 106, site::kReadX, " x = abc\r\n"},
        Failure{"YHexFFFF", {"1", "$FFFF"}, 201, site::kRangeY, " x = 1\r\n y = $FFFF\r\n"},
        Failure{"YAbc", {"1", "abc"}, 106, site::kReadY, " x = 1\r\n y = abc\r\n"},
        Failure{"DivideByZero", {"1", "0", "/"}, 200, site::kDivide, " x = 1\r\n y = 0\r\n Operation: /\r\n"}),
    [](const ::testing::TestParamInfo<Failure>& failure) { return std::string(failure.param.name); });

// An I/O error left pending by the console is reported by the first check
// after it, each at its own place: each prompt, each read and the result
// line.
TEST(Dialogue, AnIoErrorIsReportedAtTheCheckAfterIt) {
  struct Case {
    int call;  // the console call that leaves it pending
    int code;
    const char* report;
  };
  for (const Case& test : {
           Case{1, 101, "Runtime error 101 at 0001:0024."},  // the x prompt
           Case{2, 100, "Runtime error 100 at 0001:003D."},  // x read
           Case{3, 101, "Runtime error 101 at 0001:0049."},  // the y prompt
           Case{4, 100, "Runtime error 100 at 0001:0062."},  // y read
           Case{5, 101, "Runtime error 101 at 0001:006E."},  // the operation's prompt
           Case{6, 100, "Runtime error 100 at 0001:007F."},  // the operation read
           Case{7, 101, "Runtime error 101 at 0001:00D3."},  // the result line
       }) {
    const Ending end = RunWithLines({"1", "2", "+", "0", "0", "S"}, test.call);
    EXPECT_EQ(test.code, end.code) << test.call;
    EXPECT_EQ(test.report, end.box) << test.call;
  }
}

TEST(Dialogue, ReportNamesCodeAndPlaceSoEveryFailingSiteReadsDifferently) {
  EXPECT_EQ("Runtime error 201 at 0001:0031.", RunWithLines({"32768"}).box);
  // A set drops duplicates, so five entries mean five different reports. Codes 201 and 106 each
  // occur for both x and y, where only the place tells them apart.
  std::set<std::string> boxes;
  for (const auto& lines :
       std::vector<std::vector<std::string>>{{"32768"}, {"abc"}, {"1", "32768"}, {"1", "abc"}, {"1", "0", "/"}}) {
    boxes.insert(RunWithLines(lines).box);
  }
  EXPECT_EQ(5u, boxes.size());
}

}  // namespace
}  // namespace calc16_test
