/*
 * Checks the CP1252 character tables, the UTF-8 encoder and the title cleaner against fixed
 * expectations. Each test stands alone and shares no state; the latter two walk a table of cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/terminal/title_text.h"
#include "text/cp1252.h"

namespace calc16_test {
namespace {

TEST(CharacterSet, EveryShownCodeMapsBackToItself) {
  int undefined = 0;
  for (int code = 32; code < 256; ++code) {
    const char32_t character = text::UnicodeOf(static_cast<text::Char>(code));
    // U+FFFD marks a code with no character to show, so it is counted and left out of the round
    // trip.
    if (character == 0xFFFD) {
      ++undefined;
      continue;
    }
    EXPECT_EQ(code, text::CodeOf(character)) << code;
  }
  EXPECT_EQ(6, undefined);  // the five undefined codes and DEL
  EXPECT_EQ(0x20AC, text::UnicodeOf(0x80));
  EXPECT_EQ(-1, text::CodeOf(0x2603));
  // Byte 0x9B stands for U+203A in CP1252, so the C1 control U+009B has no code.
  EXPECT_EQ(-1, text::CodeOf(0x9B));
}

TEST(CharacterSet, Utf8Encoding) {
  const struct {
    char32_t character;
    std::string bytes;
  } cases[] = {{'A', "A"}, {0xE9, "\xc3\xa9"}, {0x20AC, "\xe2\x82\xac"}, {0x1F600, "\xf0\x9f\x98\x80"}};
  for (const auto& c : cases) {
    // Four bytes hold the longest encoding, as for U+1F600; the returned length bounds the string,
    // so no terminator is needed.
    char out[4];
    const int length = text::EncodeUtf8(c.character, out);
    EXPECT_EQ(c.bytes, std::string(out, static_cast<std::size_t>(length)));
  }
}

TEST(TitleText, ControlCodesAndBrokenCharactersBecomeQuestionMarks) {
  const struct {
    std::string path;
    bool utf8;
    std::string title;
  } cases[] = {
      {"/usr/bin/calc16", true, "/usr/bin/calc16"},
      {"/tmp/a\x1b]0;x\a/b", true, "/tmp/a?]0;x?/b"},
      {"/tmp/\xc3\xa9t\xc3\xa9", true, "/tmp/\xc3\xa9t\xc3\xa9"},
      {"/tmp/\xc2\x9b"
       "x",
       true, "/tmp/??x"},  // C1 control as UTF-8
      {"/tmp/\xe9\x7f", true, "/tmp/??"},
      {"/tmp/\xe9\x9b", false, "/tmp/\xe9?"},
      // Where the shown range begins and ends.
      {"/\x1f \x7e\x7f", true, "/? ~?"},
      {"/\xc2\x9f\xc2\xa0", true, "/??\xc2\xa0"},
      {"/\x9f\xa0", false, "/?\xa0"},
  };
  // Replacement goes byte by byte: C2 9B in UTF-8 gives two question marks, a lone 9B one.
  for (const auto& c : cases) {
    char out[console::CleanTitleText::extent];
    console::CleanTitle(c.path.c_str(), c.utf8, out);
    EXPECT_EQ(c.title, out) << c.path;
  }
}

}  // namespace
}  // namespace calc16_test
