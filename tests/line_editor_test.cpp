/*
 * Feeds keys one at a time to an editor that fills the caller's array, then checks the text kept.
 * One test compares whole lines; the other follows a single two-character line, so each
 * expectation there depends on the keys before it.
 */
#include "console/screen/line_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace calc16_test {
namespace {

// `capacity` must stay within the 126 characters of `line`. Finish is not called here, so the
// array needs no room for CR LF.
std::string Edit(const std::string& keys, int capacity = 126) {
  console::Char line[126];
  console::LineEditor editor(line, capacity);
  for (char key : keys) editor.Feed(static_cast<console::Char>(key));
  return std::string(reinterpret_cast<char*>(line), static_cast<std::size_t>(editor.size()));
}

TEST(LineEditor, KeepsTypedCharactersWithBackspaceAndIgnoresControlCodes) {
  const struct {
    std::string keys;
    std::string line;
  } cases[] = {
      {"45\b6", "46"},
      {"\b\b1", "1"},        // Backspace on an empty line does nothing
      {"1\t2", "12"},        // Tab is ignored
      {"a\x1b[Db", "a[Db"},  // Escape alone is a control code
      {"\x7f\xe9\xff", "\x7f\xe9\xff"},
      {std::string(130, 'x'), std::string(126, 'x')},
      {std::string(126, 'x') + "\by", std::string(125, 'x') + "y"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, Edit(c.keys)) << c.keys;
}

TEST(LineEditor, ReportsWhatEachKeyDidAndEndsTheLineWithCrLf) {
  console::Char line[2 + 2];
  console::LineEditor editor(line, 2);
  using Effect = console::LineEditor::Effect;
  EXPECT_EQ(Effect::kNone, editor.Feed('\b'));
  EXPECT_EQ(Effect::kAppended, editor.Feed('a'));
  EXPECT_EQ(Effect::kNone, editor.Feed('\t'));
  EXPECT_EQ(Effect::kAppended, editor.Feed('b'));
  // The line is full at two characters, so 'c' is dropped and the next Backspace erases 'b',
  // leaving 'a'.
  EXPECT_EQ(Effect::kNone, editor.Feed('c'));
  EXPECT_EQ(Effect::kErased, editor.Feed('\b'));
  EXPECT_EQ('a', editor.last());
  // The count includes the line end: one character plus CR LF gives 3.
  EXPECT_EQ(3, editor.Finish());
  EXPECT_EQ("a\r\n", std::string(reinterpret_cast<char*>(line), 3));
}

}  // namespace
}  // namespace calc16_test
