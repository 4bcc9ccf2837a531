// The built calc16 over pipes against the plain reference of what it must
// do: the same standard output, standard error and exit code, for edge
// inputs and for seeded random ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/reference/reference_dialogue.h"

namespace calc16_test {
namespace {

void ExpectAsReference(const std::string& input, const ProgramRun& run, const std::string& what) {
  const ReferencePipes expected = ReferenceOverPipes(input);
  EXPECT_EQ(expected.out, run.out) << what;
  EXPECT_EQ(expected.err, run.err) << what;
  EXPECT_EQ(expected.code, run.exit_code) << what;
}

const std::string kStop = "0\n0\nS\n";

// calc16 reading `input` from a file, so that it comes in the stream
// console's full blocks rather than as a pipe hands it over.
ProgramRun RunCalc16OnFileOf(const std::string& input) {
  char path[] = "/tmp/calc16-blocks-XXXXXX";
  const int file = mkstemp(path);
  const bool written = file >= 0 && write(file, input.data(), input.size()) == static_cast<ssize_t>(input.size());
  if (file >= 0) close(file);
  EXPECT_TRUE(written) << "cannot write " << path;
  ProgramRun run = RunCalc16FromFile(path);
  unlink(path);
  return run;
}

TEST(Differential, EdgeInputsGiveWhatTheReferenceGives) {
  const std::string cases[] = {
      "3\n4\n+\n" + kStop,
      "3\r4\r\n+\r\r\n" + kStop,                          // CR and CR LF ends, and an empty line
      "3\n4\n+",                                          // a last line without a line end
      "3\n4\n+\r",                                        // ... and a lone CR at the end
      "1" + std::string(125, ' ') + "\n2\n*\n" + kStop,   // 126 characters
      "1" + std::string(126, ' ') + "9\n2\n*\n" + kStop,  // 127: the last one is dropped
      std::string(31, '0') + "12\n1\n+\n" + kStop,        // only 32 characters of an item count
      std::string(32, '0') + "7\n1\n+\n" + kStop,
      "45\b6\n\b\b1\t2\n\x01+\x7f\n" + kStop,  // Backspace, Tab, control codes, DEL
      "\n\n  \t 5\n-$8000\n/\n" + kStop,       // empty lines before an entry
      "abc\n",
      "1\nabc\n",
      "32768\n",
      "1\n-32769\n",
      "7\n0\n/\n",  // each error exit
      "2147483647\n",
      "2147483648\n",
      "$FFFFFFFF\n1\n+\n" + kStop,
      "$100000000\n",
      "1\n2\n\ndropped\n" + kStop,  // the empty operation line
      "1\n2\n",                     // input ends at the operation
      "",
      "1 2\n3 4\n +\n" + kStop,
      "\x1a\n1\n+\n" + kStop,                            // code 26 in a line
      "+000012\n       -000005\n+\n" + kStop,            // lines of 7 and 14 characters
      "000000000000003\n0000000000000004\n*\n" + kStop,  // ... of 15 and 16
      "00000001\n000000000002\n-\n" + kStop,             // ... of 8 and 12
      "3\n4\b5\n*\n7\r\n8\n-\n" + kStop,                 // short lines between edited and CR LF ones
  };
  for (const std::string& input : cases) ExpectAsReference(input, RunCalc16(input), input);
}

// The stream console reads its input in blocks of 64 KiB: a line that
// straddles a block's end, and a CR LF split by one.
TEST(Differential, LinesAcrossTheInputBlocksBoundary) {
  for (const int shift : {-3, -2, -1, 0, 1}) {
    std::string input;
    while (input.size() < 65536 - 64) input += "12\r\n34\r\n+\r\n";
    input += std::string(static_cast<std::size_t>(65536 - 3 + shift) - input.size(), ' ') + "5\r\n6\r\n*\r\n" + kStop;
    ExpectAsReference(input, RunCalc16OnFileOf(input), "shift " + std::to_string(shift));
  }
}

// Short lines ended by LF in a block's last characters, and across its
// end: the stream console takes them another way than the ones before.
TEST(Differential, ShortLinesAtTheInputBlocksEnd) {
  for (int start = 65536 - 24; start <= 65536 + 2; ++start) {
    std::string input;
    while (input.size() < 65536 - 64) input += "12\n34\n+\n";
    // An entry of leading zeros brings the next line to `start`.
    const std::size_t zeros = static_cast<std::size_t>(start) - input.size() - std::string("7\n1\n+\n").size();
    input += std::string(zeros, '0') + "7\n1\n+\n";
    for (int cycle = 0; cycle < 4; ++cycle) input += "-12345\n$7F\n*\n";
    input += kStop;
    ExpectAsReference(input, RunCalc16OnFileOf(input), "next line at " + std::to_string(start));
    if (HasFailure()) break;
  }
}

// Entries of every form, well and badly made, with line ends of every
// kind and now and then editing keys, control codes and blanks.
std::string RandomInput(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto line_end = [&]() -> std::string {
    switch (pick(6)) {
      case 0:
        return "\r";
      case 1:
        return "\r\n";
      default:
        return "\n";
    }
  };
  auto number = [&]() -> std::string {
    const int value = pick(5) == 0 ? static_cast<int>(random()) : pick(65536) - 32768;
    std::string text;
    switch (pick(4)) {
      case 0: {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s$%X", value < 0 ? "-" : "", static_cast<unsigned>(std::abs(value)));
        text = hex;
        break;
      }
      default:
        text = std::to_string(value);
        break;
    }
    switch (pick(12)) {
      case 0:
        text = " " + text + " ";
        break;
      case 1:
        text += "x";
        break;
      case 2:
        text.insert(text.size() / 2, "\b");
        break;
      case 3:
        text = "\t" + text;
        break;
      case 4:
        text = line_end() + text;
        break;
      default:
        break;
    }
    return text;
  };
  const std::string operations[] = {"+", "-", "*", "/", "+", "-", "*", "/", "", " +", "x", "%", "+abc"};
  std::string input;
  const int cycles = 1 + pick(20);
  for (int i = 0; i < cycles; ++i) {
    input += number() + line_end() + number() + line_end();
    input += operations[pick(13)] + line_end();
  }
  if (pick(3) != 0) input += "0\n0\n" + std::string(pick(2) == 0 ? "S" : "s") + line_end();
  return input;
}

TEST(Differential, SeededRandomInputsGiveWhatTheReferenceGives) {
  std::mt19937 random(1616);
  for (int i = 0; i < 300; ++i) {
    const std::string input = RandomInput(random);
    ExpectAsReference(input, RunCalc16(input), "seeded input " + std::to_string(i));
    if (HasFailure()) break;  // one input to look at is enough
  }
}

}  // namespace
}  // namespace calc16_test
