// The terminal's input between its reads and its keys: held keys and the
// break or close key behind them, and the paste with its timers. The
// terminal is a pipe here.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen/keyboard_line.h"
#include "console/screen/keys.h"
#include "console/terminal/terminal_input.h"

namespace calc16_test {
namespace {

using console::TerminalInput;

class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, pipe(ends_));
    ASSERT_EQ(0, fcntl(ends_[0], F_SETFL, O_NONBLOCK));
    ASSERT_TRUE(session_.CreateScreen());
  }
  void TearDown() override {
    close(ends_[0]);
    if (ends_[1] >= 0) close(ends_[1]);
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(ends_[1], bytes.data(), bytes.size()));
  }
  void Hang() {
    close(ends_[1]);
    ends_[1] = -1;
  }
  TerminalInput::Read ReadBurst() { return input.ReadBurst(ends_[0]); }
  bool ReadBehind() { return input.ReadBehind(ends_[0]); }
  // The keys fed to the console, which finds no room for `full`.
  TerminalInput::Fed Feed(int full = console::kNoKey) {
    return input.Feed([this, full](int key) {
      if (key == full) return false;
      typed.push_back(key);
      return true;
    });
  }

  struct : console::TerminalSink {
    void Write(const char* bytes, int count) override { written.append(bytes, static_cast<std::size_t>(count)); }
    std::string written;
  } terminal;
  struct : console::LineEcho {
    void Typed(console::Screen&, console::Char) override {}
    void Erased(console::Screen&) override {}
    void LineEnded(console::Screen&) override {}
  } echo_;
  console::ScreenSession session_;
  console::KeyboardLine line_{echo_, session_};
  console::TerminalOutput output{true, terminal};
  TerminalInput input{true, line_, output};
  std::vector<int> typed;

  int ends_[2] = {-1, -1};
};

TEST_F(TerminalInputTest, TheBreakOrCloseKeyBehindAHeldKeyIsTakenAndWhatWasHeldGoes) {
  const struct {
    const char* what;
    std::string bytes;
    int ahead;
    std::vector<int> after;  // fed once there is room
  } cases[] = {
      {"the break",
       "ab\x03"
       "c",
       console::kBreakKey,
       {'c'}},
      {"the close key",
       "ab\x04"
       "c",
       console::kCloseKey,
       {'c'}},
      {"the first of them",
       "ab\x04\x03"
       "c",
       console::kCloseKey,
       {console::kBreakKey, 'c'}},
      {"not one inside a paste", "ab\x1b[200~\x03\x1b[201~", console::kNoKey, {'b'}},
      {"one after a paste",
       "ab\x1b[200~1\x1b[201~\x03"
       "c",
       console::kBreakKey,
       {'c'}},
      {"none", "abc", console::kNoKey, {'b', 'c'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    typed.clear();
    Send(c.bytes);
    ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
    EXPECT_EQ(TerminalInput::Fed::kHeld, Feed('b'));
    EXPECT_EQ(std::vector<int>{'a'}, typed);
    EXPECT_EQ(c.ahead == console::kCloseKey, input.CloseKeyAhead());
    EXPECT_EQ(c.ahead, input.TakeKeyAhead());
    typed.clear();
    EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
    EXPECT_EQ(c.after, typed);
    EXPECT_FALSE(input.Unread());
  }
}

TEST_F(TerminalInputTest, AHeldKeyWaitsForRoomWithTheBytesBehindIt) {
  Send("abc");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kHeld, Feed('b'));
  EXPECT_TRUE(input.Unread());
  EXPECT_EQ(TerminalInput::Fed::kStillHeld, Feed('b'));
  Send("d");
  EXPECT_TRUE(ReadBehind());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  EXPECT_EQ((std::vector<int>{'a', 'b', 'c', 'd'}), typed);
  EXPECT_FALSE(input.Unread());
}

TEST_F(TerminalInputTest, KeysTypedBeforeTheErrorBoxGo) {
  // A held key and the bytes behind it.
  Send("ab\x1b[");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kHeld, Feed('b'));
  input.DropUnread();
  EXPECT_FALSE(input.Unread());
  // A sequence begun: what comes next is a key of its own.
  Send("\x1b[1");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  input.DropUnread();
  Send("c");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  EXPECT_EQ((std::vector<int>{'a', 'c'}), typed);
}

// Each paste has the keyboard line's whole bound to itself: one that
// starts while an earlier one is still being typed waits, whole.
TEST_F(TerminalInputTest, APasteWaitsWhileAnEarlierOneIsBeingTyped) {
  Send("\x1b[200~1\r2\r\x1b[201~\x1b[200~3\r\x03\x04\x1b[201~x");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kHeld, Feed());
  // The break and close keys in the paste that waits are pasted, not typed.
  EXPECT_FALSE(input.CloseKeyAhead());
  EXPECT_EQ(console::kNoKey, input.TakeKeyAhead());
  EXPECT_EQ(TerminalInput::Fed::kStillHeld, Feed());
  std::string lines;
  for (int i = 0; i < 3; ++i) {
    console::Char buffer[16];
    line_.BeginLine(buffer, sizeof buffer);
    if (!line_.line_ended()) {
      EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
    }
    ASSERT_TRUE(line_.line_ended());
    const int count = line_.FinishLine();
    lines.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
  }
  EXPECT_EQ("1\r\n2\r\n3\r\n", lines);
  EXPECT_EQ(std::vector<int>{'x'}, typed);
}

// While the output is held, what is read behind a paste under way is the
// paste's: a close key in it closes nothing.
TEST_F(TerminalInputTest, ACloseKeyReadBehindAPasteIsPasted) {
  Send("\x1b[200~12");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  Send("3\x04");
  ASSERT_TRUE(ReadBehind());
  EXPECT_FALSE(input.CloseKeyAhead());
  Send("\x1b[201~\x04");
  ASSERT_TRUE(ReadBehind());
  EXPECT_TRUE(input.CloseKeyAhead());
}

TEST_F(TerminalInputTest, APasteQuietForAWhileTakesALoneBreakAsTypedAndLaterEnds) {
  Send("\x1b[200~12");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  EXPECT_TRUE(input.State(false).pasting);
  // Not yet paused: a break key is pasted, and a pasted control code is nothing.
  Send("\x03");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  EXPECT_TRUE(typed.empty());
  input.PasteTimerEnded();
  EXPECT_TRUE(input.State(false).paste_paused);
  // Paused: more of the paste goes on with it, and it is no longer paused.
  Send("3");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_FALSE(input.State(false).paste_paused);
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  input.PasteTimerEnded();
  // A break key on its own after the pause is typed, and the paste goes.
  Send("\x03");
  EXPECT_EQ(TerminalInput::Read::kTypedBreak, ReadBurst());
  EXPECT_FALSE(input.State(false).pasting);
  EXPECT_FALSE(input.Unread());
  EXPECT_TRUE(typed.empty());
  // A paste paused, then quiet again, has ended: the next break is typed.
  Send("\x1b[200~4");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  input.PasteTimerEnded();
  input.PasteTimerEnded();
  EXPECT_FALSE(input.State(false).pasting);
  EXPECT_FALSE(input.State(false).paste_paused);
  Send("\x03");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  EXPECT_EQ(std::vector<int>{console::kBreakKey}, typed);
  output.Flush();
  EXPECT_TRUE(terminal.written.empty());  // no beep: nothing was refused
}

TEST_F(TerminalInputTest, ReadsSayWhatCame) {
  EXPECT_FALSE(input.Unread());
  EXPECT_EQ(TerminalInput::Read::kNothing, ReadBurst());  // nothing there yet
  EXPECT_FALSE(ReadBehind());
  Send("\x1b");
  ASSERT_EQ(TerminalInput::Read::kBurst, ReadBurst());
  EXPECT_EQ(TerminalInput::Fed::kAll, Feed());
  EXPECT_TRUE(input.State(false).lone_escape);
  EXPECT_EQ(console::kEscapeKey, input.Settle());
  Hang();
  EXPECT_EQ(TerminalInput::Read::kGone, ReadBurst());
  EXPECT_FALSE(ReadBehind());
}

// A terminal that cannot be read (EIO for a process group the shell has
// left behind) is gone, as one that hung up; only EINTR and EAGAIN are
// nothing yet. The pipe's write end stands for it here.
TEST_F(TerminalInputTest, ATerminalThatCannotBeReadIsGone) {
  EXPECT_EQ(TerminalInput::Read::kGone, input.ReadBurst(ends_[1]));
  EXPECT_FALSE(input.ReadBehind(ends_[1]));
}

}  // namespace
}  // namespace calc16_test
