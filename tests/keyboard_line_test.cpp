// The keyboard line: keys typed ahead, pastes and the lines they make.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/screen/keyboard_line.h"
#include "console/screen/keys.h"

namespace calc16_test {
namespace {

using console::KeyboardLine;

// What the console is told to show: each typed character, "<" for an
// erase, "|" for Enter.
class RecordingEcho final : public console::LineEcho {
 public:
  void Typed(console::Screen&, console::Char code) override { shown += static_cast<char>(code); }
  void Erased(console::Screen&) override { shown += '<'; }
  void LineEnded(console::Screen&) override { shown += '|'; }
  std::string shown;
};

constexpr std::size_t kKiB = 1024;

class KeyboardLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.CreateScreen()); }

  RecordingEcho echo;
  console::ScreenSession session;
  KeyboardLine line{echo, session};

  // A paste of `keys`; whether it was taken.
  bool Paste(const std::string& keys) {
    line.BeginPaste();
    for (const char key : keys) line.PasteKey(static_cast<unsigned char>(key));
    return line.EndPaste();
  }
  // A paste of `size` characters, lines of seven digits.
  bool PasteDigits(std::size_t size) {
    line.BeginPaste();
    for (std::size_t i = 0; i < size; ++i) line.PasteKey(i % 8 == 7 ? console::kEnterKey : '1');
    return line.EndPaste();
  }
  // The line READBUF hands over next, CR LF included; "" when it waits for
  // keys.
  std::string NextLine() {
    if (!reading_) line.BeginLine(buffer_, sizeof buffer_);
    reading_ = false;
    const bool ended = line.line_ended();
    const int length = line.FinishLine();
    return ended ? std::string(reinterpret_cast<const char*>(buffer_), static_cast<std::size_t>(length)) : "";
  }

  console::Char buffer_[console::kChannelBufferSize] = {};
  bool reading_ = false;  // a line was begun and goes on
};

// Typed keys edit the line being read; the echo shows each change. The
// line holds 126 characters, the last two places being CR LF.
TEST_F(KeyboardLineTest, TypedKeysEditTheLineAndTheEchoShowsEachChange) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string shown;
  };
  const std::string full(126, '7');
  for (const Case& test : {
           Case{"digits", "12\r", "12\r\n", "12|"},
           Case{"backspace", "12\b3\r", "13\r\n", "12<3|"},
           Case{"backspace on an empty line", "\b\b4\r", "4\r\n", "4|"},
           Case{"control codes ignored", "1\t2\x1b\r", "12\r\n", "12|"},
           Case{"the 126th character fits, the 127th not", full + "89\r", full + "\r\n", full + "|"},
           Case{"a full line still takes backspace", full + "\b5\r", std::string(125, '7') + "5\r\n", full + "<5|"},
       }) {
    echo.shown.clear();
    line.BeginLine(buffer_, sizeof buffer_);
    for (const char key : test.keys) ASSERT_EQ(KeyboardLine::Action::kNone, line.Key(static_cast<unsigned char>(key)));
    ASSERT_TRUE(line.line_ended()) << test.name;
    const int length = line.FinishLine();
    EXPECT_EQ(test.line, std::string(reinterpret_cast<const char*>(buffer_), static_cast<std::size_t>(length)))
        << test.name;
    EXPECT_EQ(test.shown, echo.shown) << test.name;
  }
}

// The break key asks for the break, read or not, typed ahead or not; once
// the session is inactive no key does anything, the break key neither.
TEST_F(KeyboardLineTest, BreakKeyAsksForTheBreakUntilTheSessionIsInactive) {
  EXPECT_EQ(KeyboardLine::Action::kBreak, line.Key(console::kBreakKey));  // typing ahead
  line.BeginLine(buffer_, sizeof buffer_);
  EXPECT_EQ(KeyboardLine::Action::kBreak, line.Key(console::kBreakKey));  // reading
  session.MakeInactive();
  EXPECT_EQ(KeyboardLine::Action::kNone, line.Key(console::kBreakKey));
  EXPECT_EQ(KeyboardLine::Action::kNone, line.Key('1'));
  EXPECT_EQ("", echo.shown);
}

// A paste is not typing: its control codes, Backspace and Escape among
// them, do nothing; DEL is a character, as in a script; its line ends, LF,
// CR and CR LF, are one Enter each.
TEST_F(KeyboardLineTest, APastesControlCodesDoNothingAndItsLineEndsAreEnter) {
  line.BeginPaste();
  for (const int key : std::initializer_list<int>{'1', '\b', ' ', '2', '\t', 0x1f, 0x1b, 0x7f, '3', 0xFF, '\r', '\n',
                                                  '4', '\n', '5', '\r', '\r', '6', '\r'}) {
    ASSERT_TRUE(line.PasteKey(key)) << key;
  }
  ASSERT_TRUE(line.EndPaste());
  EXPECT_EQ(
      "1 2\x7f"
      "3\xff\r\n",
      NextLine());  // the blank, DEL and the set's last character are characters
  EXPECT_EQ("4\r\n", NextLine());
  EXPECT_EQ("5\r\n", NextLine());
  EXPECT_EQ("\r\n", NextLine());
  EXPECT_EQ("6\r\n", NextLine());
  EXPECT_EQ("", NextLine());
  EXPECT_EQ(
      "1 2\x7f"
      "3\xff|4|5||6|",
      echo.shown);  // each line echoed as it is taken
}

// Keys reach the lines in the order they came, typed or pasted: a key typed
// while a paste waits goes behind all of it, and a paste behind keys typed
// before it. The break key acts at once and is no character.
TEST_F(KeyboardLineTest, TypedAndPastedKeysReachTheLinesInTheOrderTheyCame) {
  struct Step {
    // 't' typed keys, 'p' a paste, 'l' the next line READBUF takes ("" while
    // none is whole); a paste that arrives in parts: '(' its start and
    // keys, ')' its end, '!' its end when it could not be had whole; 'r' a
    // line READBUF begins and goes on reading, until the next 'l'.
    char what;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::string brk(1, static_cast<char>(console::kBreakKey));
  for (const Case& test : {
           Case{"typed before a paste", {{'t', "1\r"}, {'p', "2\r"}, {'l', "1"}, {'l', "2"}, {'l', ""}}},
           Case{"a typed line behind a paste in one read",
                {{'p', "1\r2\r"}, {'l', "1"}, {'t', "+\r"}, {'l', "2"}, {'l', "+"}, {'l', ""}}},
           Case{"a key typed during a long paste",
                {{'p', "1\r1\r+\r1\r"},
                 {'l', "1"},
                 {'t', "5"},
                 {'l', "1"},
                 {'l', "+"},
                 {'l', "1"},
                 {'t', "\r"},
                 {'l', "5"}}},
           Case{"Enter typed during a paste",
                {{'p', "1\r2\r3\r"}, {'l', "1"}, {'t', "\r"}, {'l', "2"}, {'l', "3"}, {'l', ""}}},
           Case{"Backspace typed behind a paste edits the line it lands in",
                {{'p', "1\r23"}, {'l', "1"}, {'t', "\b4\r"}, {'l', "24"}}},
           Case{"a key typed between two pastes",
                {{'p', "1\r2\r"}, {'l', "1"}, {'t', "5"}, {'p', "3\r"}, {'l', "2"}, {'l', "53"}, {'l', ""}}},
           Case{"the break during a paste", {{'p', "1\r2\r"}, {'l', "1"}, {'t', brk}, {'l', "2"}, {'l', ""}}},
           Case{"a key typed after the paste is used up",
                {{'p', "1\r"}, {'l', "1"}, {'t', "7\r"}, {'p', "8\r"}, {'l', "7"}, {'l', "8"}}},
           Case{"keys typed while a paste arrives go behind it",
                {{'(', "1\r2"}, {'t', "5\r"}, {'l', ""}, {')', "\r"}, {'l', "1"}, {'l', "2"}, {'l', "5"}}},
           Case{"keys typed while a line is read and a paste arrives",
                {{'r', ""}, {'(', "1"}, {'t', "5\r"}, {')', "\r"}, {'l', "1"}, {'l', "5"}, {'l', ""}}},
           Case{"keys typed while a paste arrives that is not had whole",
                {{'t', "7\r"}, {'(', "1\r"}, {'t', "5\r"}, {'!', ""}, {'l', "7"}, {'l', "5"}, {'l', ""}}},
       }) {
    SCOPED_TRACE(test.name);
    for (const Step& step : test.steps) {
      if (step.what == 'p') {
        ASSERT_TRUE(Paste(step.text));
      } else if (step.what == '(' || step.what == ')') {
        if (step.what == '(') line.BeginPaste();
        for (const char key : step.text) ASSERT_TRUE(line.PasteKey(static_cast<unsigned char>(key)));
        if (step.what == ')') {
          ASSERT_TRUE(line.EndPaste());
        }
      } else if (step.what == 'r') {
        line.BeginLine(buffer_, sizeof buffer_);
        reading_ = true;
      } else if (step.what == '!') {
        line.RefusePaste();
        ASSERT_FALSE(line.EndPaste());
      } else if (step.what == 't') {
        for (const char key : step.text) {
          const auto expected = key == brk[0] ? KeyboardLine::Action::kBreak : KeyboardLine::Action::kNone;
          ASSERT_EQ(expected, line.Key(static_cast<unsigned char>(key)));
        }
      } else {
        const std::string next = NextLine();
        EXPECT_EQ(step.text, next.empty() ? next : next.substr(0, next.size() - 2));
      }
    }
    while (!NextLine().empty()) {
    }
  }
}

// Keys typed beyond the 64 of the type-ahead wait behind it, none lost and
// none ahead of an earlier one, also when the type-ahead is taken in part
// and more is typed; at the bound of all that waits a key finds no room,
// and the console keeps it.
TEST_F(KeyboardLineTest, KeysTypedBeyondTheTypeAheadWaitInOrder) {
  // As 126 keys and more inserted at once; blanks are characters, Tab is
  // ignored.
  std::string typed;
  for (int i = 0; i < 63; ++i) typed += "1\r 1\r+\t\r";
  for (const char key : typed) ASSERT_EQ(KeyboardLine::Action::kNone, line.Key(key));
  EXPECT_EQ("1\r\n", NextLine());
  for (const char key : std::string("9\r")) ASSERT_EQ(KeyboardLine::Action::kNone, line.Key(key));
  std::string lines;
  for (std::string next; !(next = NextLine()).empty();) lines += next;
  std::string expected;
  for (int i = 0; i < 63; ++i) expected += "1\r\n 1\r\n+\r\n";
  EXPECT_EQ(expected.substr(3) + "9\r\n", lines);

  // Keys the line editor ignores need no room, even at the bound.
  for (std::size_t i = 0; i < 64 + KeyboardLine::kQueueLimit; ++i)
    ASSERT_EQ(KeyboardLine::Action::kNone, line.Key('1'));
  for (const int ignored : {console::kTabKey, 0x1F, 0x01})
    EXPECT_EQ(KeyboardLine::Action::kNone, line.Key(ignored)) << ignored;
  EXPECT_EQ(KeyboardLine::Action::kNoRoom, line.Key('x'));
  EXPECT_EQ(KeyboardLine::Action::kBreak, line.Key(console::kBreakKey));
  EXPECT_FALSE(Paste("2\r"));  // the bound is one for typed and pasted keys
}

// Each paste's line ends are its own: a CR at the end of one does not make
// a LF at the start of the next part of a pair.
TEST_F(KeyboardLineTest, ALineFeedThatStartsAPasteIsAnEnterOfItsOwn) {
  ASSERT_TRUE(Paste("1\r"));
  ASSERT_TRUE(Paste("\n2\r"));
  EXPECT_EQ("1\r\n", NextLine());
  EXPECT_EQ("\r\n", NextLine());
  EXPECT_EQ("2\r\n", NextLine());
}

// One bound, 1 MiB, for a paste and what is left of the ones before it.
TEST_F(KeyboardLineTest, PastesWaitingTogetherHoldAtMostTheLimit) {
  EXPECT_TRUE(PasteDigits(KeyboardLine::kQueueLimit));  // alone, just the limit
  EXPECT_FALSE(PasteDigits(1));                         // nothing more fits beside it
  EXPECT_EQ("1111111\r\n", NextLine());                 // a line taken makes room for that much
  EXPECT_FALSE(PasteDigits(9));
  EXPECT_TRUE(PasteDigits(8));
  EXPECT_FALSE(PasteDigits(1));
}

TEST_F(KeyboardLineTest, APasteAloneHoldsAtMostTheLimit) {
  EXPECT_FALSE(PasteDigits(KeyboardLine::kQueueLimit + 1));  // one too many
  // Nothing of the refused paste takes room from what is typed next.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(KeyboardLine::Action::kNone, line.Key('2')) << i;
  while (!NextLine().empty()) {
  }
  EXPECT_TRUE(PasteDigits(600 * kKiB));
  EXPECT_FALSE(PasteDigits(500 * kKiB));
  EXPECT_TRUE(PasteDigits(400 * kKiB));
}

// A paste is fed to the lines once: once used up, the next line waits for
// keys, and the next paste is taken whole.
TEST_F(KeyboardLineTest, APasteIsUsedOnce) {
  ASSERT_TRUE(Paste("12\r3\r"));
  EXPECT_EQ("12\r\n", NextLine());
  EXPECT_EQ("3\r\n", NextLine());
  EXPECT_EQ("", NextLine());
  ASSERT_TRUE(Paste("45\r"));
  EXPECT_EQ("45\r\n", NextLine());
}

// A paste that comes while an earlier one is still being used waits behind
// what is left of it.
TEST_F(KeyboardLineTest, APasteWaitsBehindWhatIsLeftOfAnEarlierOne) {
  ASSERT_TRUE(Paste("1\r2\r"));
  EXPECT_EQ("1\r\n", NextLine());
  ASSERT_TRUE(Paste("3\r"));
  EXPECT_EQ("2\r\n", NextLine());
  EXPECT_EQ("3\r\n", NextLine());
}

// A paste that moved into the empty queue keeps its own room: one that
// comes behind it and needs more than that room grows the queue, and
// every line of both comes out whole.
TEST_F(KeyboardLineTest, APasteBehindOneThatFilledItsRoomGrowsTheQueue) {
  ASSERT_TRUE(PasteDigits(256));  // the first room the queue takes, full
  EXPECT_EQ("1111111\r\n", NextLine());
  ASSERT_TRUE(PasteDigits(64 * kKiB));
  int lines = 0;
  for (std::string next; !(next = NextLine()).empty(); ++lines) ASSERT_EQ("1111111\r\n", next) << lines;
  EXPECT_EQ(256 / 8 - 1 + 64 * kKiB / 8, static_cast<std::size_t>(lines));
}

// Once inactive, a paste does nothing, and is not refused either: what was
// left of an earlier one goes, typed keys that waited behind it too, and
// nothing counts against the next.
TEST_F(KeyboardLineTest, InactiveAPasteDoesNothing) {
  ASSERT_TRUE(Paste("1\r2\r"));
  EXPECT_EQ("1\r\n", NextLine());
  ASSERT_TRUE(Paste(std::string(KeyboardLine::kQueueLimit - 2, '7')));  // the queue at its bound
  session.MakeInactive();
  // A typed key does nothing, and what waited goes: a paste finds room.
  ASSERT_EQ(KeyboardLine::Action::kNone, line.Key('5'));
  EXPECT_TRUE(Paste("3\r"));
  EXPECT_FALSE(line.Queued());
  // Nor does one broken off before its end count against the next.
  line.BeginPaste();
  for (std::size_t i = 0; i + 10 < KeyboardLine::kQueueLimit; ++i) line.PasteKey('1');
  EXPECT_TRUE(Paste(std::string(20, '1')));
  const std::string shown = echo.shown;
  EXPECT_EQ("", NextLine());  // nothing of the pastes or the typed key waits
  EXPECT_EQ(shown, echo.shown);
}

}  // namespace
}  // namespace calc16_test
