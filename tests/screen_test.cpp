/*
 * Feeds characters to a fresh Screen in each test and checks the cells, the cursor and what Show
 * or EraseBack returns. The Show helper ignores those results, so a test that needs one calls the
 * member itself.
 */
#include "console/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace calc16_test {
namespace {

using console::Screen;

std::string Row(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < Screen::kColumns; ++column) text += static_cast<char>(screen.cell(row, column));
  // For a blank row the search gives npos, and adding 1 wraps to 0, so the text is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void Show(Screen& screen, const std::string& text) {
  for (char c : text) screen.Show(static_cast<console::Char>(c));
}

TEST(Screen, EightiethColumnEndsTheRowAndCrStartsANewLine) {
  Screen screen;
  Show(screen, std::string(79, 'a'));
  EXPECT_EQ(Screen::Change::kWrapped, screen.Show('b'));
  EXPECT_EQ(1, screen.row());
  EXPECT_EQ(0, screen.column());
  Show(screen, "cd\r\nef");
  EXPECT_EQ(std::string(79, 'a') + "b", Row(screen, 0));
  EXPECT_EQ("cd", Row(screen, 1));
  EXPECT_EQ("ef", Row(screen, 2));  // CR LF is one new line
}

TEST(Screen, BackspaceBlanksTheColumnBeforeButNotPastTheFirst) {
  Screen screen;
  EXPECT_EQ(Screen::Change::kNone, screen.Show('\b'));
  Show(screen, "abc\b");
  EXPECT_EQ("ab", Row(screen, 0));
  EXPECT_EQ(2, screen.column());
  EXPECT_EQ(Screen::Change::kBeep, screen.Show('\a'));
  EXPECT_EQ(Screen::Change::kNone, screen.Show('\t'));
  EXPECT_EQ(2, screen.column());
}

TEST(Screen, RowPastTheLastMovesTheTextUpAndLosesTheTop) {
  Screen screen;
  // The CR after the last row needs one row more, so "row 0" is pushed out and the bottom row is
  // left blank.
  for (int row = 0; row < Screen::kRows; ++row) Show(screen, "row " + std::to_string(row) + "\r");
  EXPECT_EQ("row 1", Row(screen, 0));
  EXPECT_EQ("row 24", Row(screen, Screen::kRows - 2));
  EXPECT_EQ("", Row(screen, Screen::kRows - 1));
  EXPECT_EQ(Screen::kRows - 1, screen.row());
}

TEST(Screen, EditorEraseReachesBackIntoAWrappedRow) {
  Screen screen;
  // Eighty characters fill row 0 and leave the cursor at the start of row 1; two erasures then
  // leave 78.
  Show(screen, std::string(80, 'a'));
  EXPECT_EQ(Screen::Erased::kIntoRowAbove, screen.EraseBack());
  EXPECT_EQ(0, screen.row());
  EXPECT_EQ(79, screen.column());
  EXPECT_EQ(Screen::Erased::kInRow, screen.EraseBack());
  EXPECT_EQ(std::string(78, 'a'), Row(screen, 0));
}

}  // namespace
}  // namespace calc16_test
