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

TEST(ErrorBox, FramesCaptionStopSignTextAndButtonInAnEvenBox) {
  for (const bool utf8 : {true, false}) {
    char out[console::kErrorBoxBytes];
    const std::string box(out, static_cast<std::size_t>(console::DrawErrorBox(
                                   "Runtime error 106 at 0001:003D.", utf8, out)));
    const auto lines = Lines(box);
    ASSERT_EQ(6u, lines.size());
    for (const auto& line : lines) EXPECT_EQ(lines[0].size(), line.size()) << utf8;
    EXPECT_NE(std::string::npos, box.find(" Error "));
    EXPECT_NE(std::string::npos, box.find(" STOP "));
    EXPECT_NE(std::string::npos, box.find("  Runtime error 106 at 0001:003D.  "));
    EXPECT_NE(std::string::npos, box.find("[  OK  ]"));
  }
}

}  // namespace
}  // namespace calc16_test
