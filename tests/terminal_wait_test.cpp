/*
 * Checks by table how long the terminal input waits next and for what reason. Each row gives
 * ChooseWait an asked time and an input state, then compares the end, the length and whether the
 * terminal is watched. No row depends on another.
 */
#include <gtest/gtest.h>

#include "console/terminal/terminal_input.h"

namespace calc16_test {
namespace {

using console::ChooseWait;
using console::InputState;
using console::WaitEnd;

TEST(TerminalWait, EachStateOfTheInputChoosesItsWait) {
  // Flags go by position: ESC pending, paste under way, paste paused, in the background.
  constexpr InputState kPlain = {false, false, false, false};
  constexpr InputState kEscape = {true, false, false, false};
  constexpr InputState kPasting = {false, true, false, false};
  constexpr InputState kEscapeInPaste = {true, true, false, false};
  // A paused paste keeps its paste flag; the 500 ms already waited count towards the ten seconds,
  // which leaves 9500.
  constexpr InputState kPaused = {false, true, true, false};
  constexpr InputState kAway = {false, false, false, true};
  constexpr InputState kEscapeAway = {true, false, false, true};
  constexpr InputState kPausedAway = {false, true, true, true};
  const struct {
    const char* what;
    // -1 sets no limit; 0 is a look, which no state here lengthens.
    int asked_ms;
    InputState state;
    WaitEnd end;
    // In the background only a wait above 100 ms is cut: 100 stays kAsked, 101 becomes
    // kForegroundLook at 100, and ESC keeps its 30.
    int ms;
    bool watch_terminal;
  } cases[] = {
      {"a wait for a key", -1, kPlain, WaitEnd::kAsked, -1, true},
      {"a look", 0, kPlain, WaitEnd::kAsked, 0, true},
      {"a lone ESC settles", -1, kEscape, WaitEnd::kSettle, 30, true},
      {"a look does not wait for ESC to settle", 0, kEscape, WaitEnd::kAsked, 0, true},
      {"a paste pauses after half a second", -1, kPasting, WaitEnd::kPastePause, 500, true},
      {"inside a paste ESC waits for the rest", -1, kEscapeInPaste, WaitEnd::kPastePause, 500, true},
      {"a paused paste ends at ten seconds of quiet", -1, kPaused, WaitEnd::kPasteQuiet, 9500, true},
      {"a look does not wait for a paste", 0, kPaused, WaitEnd::kAsked, 0, true},
      {"in the background, a look again and again", -1, kAway, WaitEnd::kForegroundLook, 100, false},
      {"in the background, a look that does not wait", 0, kAway, WaitEnd::kAsked, 0, false},
      {"in the background, ESC still settles", -1, kEscapeAway, WaitEnd::kSettle, 30, false},
      {"in the background, a long paste wait is cut", -1, kPausedAway, WaitEnd::kForegroundLook, 100, false},
      {"in the background, a short asked wait stays", 50, kAway, WaitEnd::kAsked, 50, false},
      {"in the background, an asked wait as long as a look stays", 100, kAway, WaitEnd::kAsked, 100, false},
      {"in the background, a longer asked wait is cut", 101, kAway, WaitEnd::kForegroundLook, 100, false},
  };
  for (const auto& c : cases) {
    const console::NextWait wait = ChooseWait(c.asked_ms, c.state);
    // EXPECT rather than ASSERT, so one failing row does not hide the rest.
    EXPECT_EQ(wait.end, c.end) << c.what;
    EXPECT_EQ(wait.ms, c.ms) << c.what;
    EXPECT_EQ(wait.watch_terminal, c.watch_terminal) << c.what;
  }
}

}  // namespace
}  // namespace calc16_test
