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

}  // namespace
}  // namespace calc16_test
