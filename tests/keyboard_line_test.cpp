// The keyboard line's paste queue: one bound, 1 MiB, for a paste and what
// is left of the ones before it.
#include <gtest/gtest.h>

#include <cstddef>

#include "console/keyboard_line.h"
#include "console/keys.h"

namespace calc16_test {
namespace {

using console::KeyboardLine;

class NoEcho final : public console::LineEcho {
 public:
  void Typed(console::Screen&, console::Char) override {}
  void Erased(console::Screen&) override {}
  void LineEnded(console::Screen&) override {}
};

// A paste of `size` characters, lines of digits; whether it was taken.
bool Paste(KeyboardLine& line, std::size_t size) {
  line.BeginPaste();
  for (std::size_t i = 0; i < size; ++i) line.PasteKey(i % 8 == 7 ? console::kEnterKey : '1');
  return line.EndPaste();
}

TEST(KeyboardLine, PastesWaitingTogetherHoldAtMostTheLimit) {
  constexpr std::size_t kKiB = 1024;
  NoEcho echo;
  KeyboardLine line(echo);
  ASSERT_TRUE(line.CreateScreen());
  EXPECT_TRUE(Paste(line, KeyboardLine::kPasteLimit));  // alone, just the limit
  EXPECT_FALSE(Paste(line, 1));                          // nothing more fits beside it
  console::Char buffer[128];
  line.BeginLine(buffer, sizeof buffer);  // a line taken from it makes room for that much
  ASSERT_TRUE(line.line_ended());
  EXPECT_EQ(9, line.FinishLine());
  EXPECT_FALSE(Paste(line, 9));
  EXPECT_TRUE(Paste(line, 8));
  EXPECT_FALSE(Paste(line, 1));

  KeyboardLine other(echo);
  ASSERT_TRUE(other.CreateScreen());
  EXPECT_FALSE(Paste(other, KeyboardLine::kPasteLimit + 1));  // alone, one too many
  EXPECT_TRUE(Paste(other, 600 * kKiB));
  EXPECT_FALSE(Paste(other, 500 * kKiB));
  EXPECT_TRUE(Paste(other, 400 * kKiB));
}

}  // namespace
}  // namespace calc16_test
