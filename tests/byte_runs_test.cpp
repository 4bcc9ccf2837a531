#include <gtest/gtest.h>

#include <vector>

#include "bytes/byte_runs.h"

namespace calc16_test {
namespace {

using bytes::Char;

// Every length up to past the word paths, with no control code or one at
// each place, among bytes from 128 up, which are clean.
TEST(ByteRuns, CleanRunFindsTheFirstControlCodeAndCopiesStayInPlace) {
  for (int count = 0; count <= 70; ++count) {
    for (int control = -1; control < count; ++control) {
      for (const Char code : {Char{0}, Char{10}, Char{31}}) {
        std::vector<Char> from(static_cast<std::size_t>(count) + 8);
        for (int i = 0; i < count; ++i)
          from[static_cast<std::size_t>(i)] = static_cast<Char>(i % 2 != 0 ? 32 + i : 255 - i);
        if (control >= 0) from[static_cast<std::size_t>(control)] = code;
        const int expected = control >= 0 ? control : count;
        EXPECT_EQ(expected, bytes::CleanRun(from.data(), count)) << count << " " << control;
        if (count > bytes::kShortRun) continue;
        std::vector<Char> to(from.size() + 8, 0xAA);
        bytes::CopyChars(to.data() + 4, from.data(), count);
        EXPECT_TRUE(std::equal(from.begin(), from.begin() + count, to.begin() + 4)) << count;
        // Not a byte before or after the copy.
        EXPECT_EQ(std::vector<Char>(4, 0xAA), std::vector<Char>(to.begin(), to.begin() + 4));
        EXPECT_EQ(std::vector<Char>(to.size() - 4 - static_cast<std::size_t>(count), 0xAA),
                  std::vector<Char>(to.begin() + 4 + count, to.end()))
            << count;
      }
    }
  }
}

// A control code at each place of a block or none, among clean bytes of
// both halves of the code range: the gathered flags and the two words agree.
TEST(ByteRuns, FirstBelowBlankInABlockIsFoundEitherWay) {
  for (int control = 0; control <= 16; ++control) {
    for (const Char code : {Char{0}, Char{13}, Char{31}}) {
      Char chars[16];
      for (int i = 0; i < 16; ++i) chars[i] = static_cast<Char>(i % 2 != 0 ? 32 + i : 255 - i);
      if (control < 16) chars[control] = code;
      const auto block = bytes::Load<bytes::Block>(chars);
      EXPECT_EQ(control, bytes::FirstBelowBlank(block)) << control;
      EXPECT_EQ(control, bytes::FirstBelowBlankByWords(block)) << control;
    }
  }
}

}  // namespace
}  // namespace calc16_test
