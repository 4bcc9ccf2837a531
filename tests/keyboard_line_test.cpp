// The keyboard line: keys typed ahead, pastes and the lines they make.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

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

// A paste is fed to the lines once: once used up, the next line waits for
// keys.
TEST(KeyboardLine, APasteIsUsedOnce) {
  NoEcho echo;
  KeyboardLine line(echo);
  ASSERT_TRUE(line.CreateScreen());
  line.BeginPaste();
  for (const char key : std::string("12\r3\r")) line.PasteKey(key);
  ASSERT_TRUE(line.EndPaste());
  console::Char buffer[128];
  for (const char* expected : {"12\r\n", "3\r\n"}) {
    line.BeginLine(buffer, sizeof buffer);
    ASSERT_TRUE(line.line_ended());
    const int length = line.FinishLine();
    EXPECT_EQ(expected, std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length)));
  }
  line.BeginLine(buffer, sizeof buffer);
  EXPECT_FALSE(line.line_ended());
  line.FinishLine();
  // And the next paste is taken whole.
  line.BeginPaste();
  for (const char key : std::string("45\r")) line.PasteKey(key);
  ASSERT_TRUE(line.EndPaste());
  line.BeginLine(buffer, sizeof buffer);
  ASSERT_TRUE(line.line_ended());
  EXPECT_EQ(4, line.FinishLine());
  EXPECT_EQ("45", std::string(reinterpret_cast<const char*>(buffer), 2));
}

// A paste that comes while an earlier one is still being used waits behind
// what is left of it.
TEST(KeyboardLine, APasteWaitsBehindWhatIsLeftOfAnEarlierOne) {
  NoEcho echo;
  KeyboardLine line(echo);
  ASSERT_TRUE(line.CreateScreen());
  console::Char buffer[128];
  const auto paste = [&](const std::string& keys) {
    line.BeginPaste();
    for (const char key : keys) line.PasteKey(key);
    return line.EndPaste();
  };
  const auto next_line = [&] {
    line.BeginLine(buffer, sizeof buffer);
    EXPECT_TRUE(line.line_ended());
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(line.FinishLine()));
  };
  ASSERT_TRUE(paste("1\r2\r"));
  EXPECT_EQ("1\r\n", next_line());
  ASSERT_TRUE(paste("3\r"));
  EXPECT_EQ("2\r\n", next_line());
  EXPECT_EQ("3\r\n", next_line());
}

// Once inactive, a paste does nothing, and is not refused either: what was
// left of an earlier one goes, and nothing counts against the next.
TEST(KeyboardLine, InactiveAPasteDoesNothing) {
  NoEcho echo;
  KeyboardLine line(echo);
  ASSERT_TRUE(line.CreateScreen());
  line.BeginPaste();
  for (const char key : std::string("1\r2\r")) line.PasteKey(key);
  ASSERT_TRUE(line.EndPaste());
  console::Char buffer[128];
  line.BeginLine(buffer, sizeof buffer);
  ASSERT_TRUE(line.line_ended());
  line.FinishLine();
  line.MakeInactive();
  line.BeginPaste();
  for (const char key : std::string("3\r")) line.PasteKey(key);
  EXPECT_TRUE(line.EndPaste());
  // Nor does one broken off before its end count against the next.
  line.BeginPaste();
  for (std::size_t i = 0; i + 10 < KeyboardLine::kPasteLimit; ++i) line.PasteKey('1');
  line.BeginPaste();
  for (int i = 0; i < 20; ++i) line.PasteKey('1');
  EXPECT_TRUE(line.EndPaste());
}

// Keys typed while no line is read wait, 64 of them; the 65th finds no
// room, and the console keeps it. Keys the line editor ignores take none.
TEST(KeyboardLine, TypeAheadHoldsSixtyFourKeys) {
  NoEcho echo;
  KeyboardLine line(echo);
  ASSERT_TRUE(line.CreateScreen());
  std::string typed;  // digits and blanks
  for (int i = 0; i < console::TypeAhead::kCapacity - 1; ++i) typed += static_cast<char>(i % 5 == 2 ? ' ' : '0' + i % 10);
  for (const char key : typed + '\r') ASSERT_EQ(KeyboardLine::Action::kNone, line.Key(key)) << typed;
  EXPECT_EQ(KeyboardLine::Action::kNone, line.Key(console::kTabKey));
  EXPECT_EQ(KeyboardLine::Action::kNoRoom, line.Key('x'));
  EXPECT_EQ(KeyboardLine::Action::kBreak, line.Key(console::kBreakKey));
  console::Char buffer[128];
  line.BeginLine(buffer, sizeof buffer);
  ASSERT_TRUE(line.line_ended());
  EXPECT_EQ(65, line.FinishLine());  // 63 characters and CR LF
  EXPECT_EQ(typed, std::string(reinterpret_cast<const char*>(buffer), typed.size()));
  EXPECT_EQ(KeyboardLine::Action::kNone, line.Key('x'));  // room again
}

}  // namespace
}  // namespace calc16_test
