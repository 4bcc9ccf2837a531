#include "console/terminal/error_box.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace calc16_test {
namespace {

// The lines of the box as they look: colour sequences removed, and each
// character counted once however many bytes it takes.
std::vector<std::u32string> Lines(const std::string& box) {
  const std::string plain = std::regex_replace(box, std::regex("\x1b\\[[0-9;]*m"), "");
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto byte = static_cast<unsigned char>(plain[i]);
    if (plain.compare(i, 2, "\r\n") == 0) {
      lines.emplace_back();
      ++i;
    } else if ((byte & 0xC0) != 0x80) {
      lines.back() += static_cast<char32_t>(byte);
    }
  }
  lines.pop_back();
  return lines;
}

std::string Draw(const char* text, bool utf8, int columns) {
  char out[console::kErrorBoxBytes];
  return std::string(out, static_cast<std::size_t>(console::DrawErrorBox(text, utf8, columns, out)));
}

TEST(ErrorBox, FramesCaptionStopSignTextAndButtonInAnEvenBox) {
  for (const bool utf8 : {true, false}) {
    const std::string box = Draw("Runtime error 106 at 0001:003D.", utf8, 80);
    const auto lines = Lines(box);
    ASSERT_EQ(6u, lines.size());
    for (const auto& line : lines) EXPECT_EQ(lines[0].size(), line.size()) << utf8;
    EXPECT_NE(std::string::npos, box.find(" Error "));
    EXPECT_NE(std::string::npos, box.find(" STOP "));
    EXPECT_NE(std::string::npos, box.find("  Runtime error 106 at 0001:003D.  "));
    EXPECT_NE(std::string::npos, box.find("[  OK  ]"));
  }
}

// A terminal narrower than the box would break each of its rows apart.
TEST(ErrorBox, NarrowTerminalWrapsTheReportInsideTheBox) {
  const struct {
    int columns;
    std::size_t rows;
  } cases[] = {{40, 7}, {30, 8}, {10, 9}};  // narrower than 24 is laid out for 24
  for (const auto& c : cases) {
    const std::string box = Draw("Runtime error 106 at 0001:003D.", true, c.columns);
    const auto lines = Lines(box);
    ASSERT_EQ(c.rows, lines.size()) << c.columns;
    for (const auto& line : lines) {
      EXPECT_EQ(lines[0].size(), line.size()) << c.columns;
      EXPECT_LE(line.size(), static_cast<std::size_t>(std::max(c.columns, 24))) << c.columns;
    }
    // Every word of the report is there, in order.
    EXPECT_TRUE(std::regex_search(
        box, std::regex("Runtime( |.*\r\n.*)error( |.*\r\n.*)106( |.*\r\n.*)at( |.*\r\n.*)0001:003D\\.")))
        << c.columns;
  }
}

// The box as it looks, in ASCII with the colours taken out: the text broken
// at blanks, a word wider than the room broken where the room ends, at most
// eight rows of text, and the button in the middle.
TEST(ErrorBox, DrawnAsItLooks) {
  const std::string nine_rows_of_five =
      "1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5";
  const struct {
    std::string text;
    int columns;
    std::vector<std::string> picture;
  } cases[] = {
      {"x",
       80,
       {"+- Error -----+", "|             |", "|   STOP   x  |", "|             |", "|  [  OK  ]   |",
        "+-------------+"}},
      {"", 80, {"+- Error ----+", "|            |", "|            |", "|  [  OK  ]  |", "+------------+"}},
      {"abcd efghi",
       24,  // as wide as the room
       {"+- Error --------------+", "|                      |", "|   STOP   abcd efghi  |", "|                      |",
        "|       [  OK  ]       |", "+----------------------+"}},
      {"0123456789ABCDEF",
       24,
       {"+- Error --------------+", "|                      |", "|   STOP   0123456789  |", "|          ABCDEF      |",
        "|                      |", "|       [  OK  ]       |", "+----------------------+"}},
      {nine_rows_of_five,
       24,
       {"+- Error -------------+", "|                     |", "|   STOP   1 2 3 4 5  |", "|          1 2 3 4 5  |",
        "|          1 2 3 4 5  |", "|          1 2 3 4 5  |", "|          1 2 3 4 5  |", "|          1 2 3 4 5  |",
        "|          1 2 3 4 5  |", "|          1 2 3 4 5  |", "|                     |", "|      [  OK  ]       |",
        "+---------------------+"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> picture;
    for (const auto& line : Lines(Draw(c.text.c_str(), false, c.columns)))
      picture.emplace_back(line.begin(), line.end());
    EXPECT_EQ(c.picture, picture) << c.text;
  }
}

// Up to 80 columns the box grows with the terminal, and no further: 66
// characters of text fit one row at 80 columns, 67 do not.
TEST(ErrorBox, GrowsWithTheTerminalUpToEightyColumns) {
  const std::string report = "Runtime error 106 at 0001:003D.";
  const struct {
    std::string text;
    int columns;
    std::size_t text_rows;
  } cases[] = {
      {report + " " + report + " ab", 80, 1},
      {report + " " + report + " ab", 79, 2},
      {report + " " + report + " abc", 100, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text_rows + 5, Lines(Draw(c.text.c_str(), false, c.columns)).size()) << c.text << " " << c.columns;
  }
}

}  // namespace
}  // namespace calc16_test
