#include "console/terminal/terminal_input.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace console {

namespace {

// How long a lone ESC waits for more before it is the Escape key: a
// terminal sends a key's sequence in one burst, a person is far slower. Once
// more has come, a sequence or a character waits for its end however long
// a slow link pauses; so does everything inside a paste, whose end marker
// may come in pieces.
constexpr int kSettleMs = 30;

// A paste ends at its end marker: a slow link may stall it for seconds. One
// whose end marker has not come after this long of quiet has ended.
constexpr int kPasteQuietMs = 10000;
// After this long of quiet in a paste, a break key that comes on its own is
// typed, not pasted: the way out of a paste whose end never comes.
constexpr int kPastePauseMs = 500;

// How often a console in the background that the terminal does not stop
// (SIGTTOU ignored) looks whether it is in the foreground again: a shell's
// `fg` gives no other sign.
constexpr int kForegroundLookMs = 100;

}  // namespace

NextWait ChooseWait(int asked_ms, InputState state) {
  NextWait next = {WaitEnd::kAsked, asked_ms, !state.background};
  if (asked_ms != 0 && state.pasting) {
    next.end = state.paste_paused ? WaitEnd::kPasteQuiet : WaitEnd::kPastePause;
    next.ms = state.paste_paused ? kPasteQuietMs - kPastePauseMs : kPastePauseMs;
  } else if (asked_ms != 0 && state.lone_escape) {
    next = {WaitEnd::kSettle, kSettleMs, !state.background};
  }
  if (state.background && (next.ms < 0 || next.ms > kForegroundLookMs)) {
    next = {WaitEnd::kForegroundLook, kForegroundLookMs, false};
  }
  return next;
}

TerminalInput::Read TerminalInput::ReadBurst(int descriptor) {
  const ssize_t got = read(descriptor, burst_, sizeof burst_);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Read::kNothing;
  if (got <= 0) return Read::kGone;
  pos_ = 0;
  end_ = static_cast<int>(got);
  const bool typed_break = line_.pasting() && paused_ && got == 1 && burst_[0] == kBreakKey;
  paused_ = false;
  if (!typed_break) return Read::kBurst;
  line_.DropPaste();  // what came of the paste goes with the break
  pos_ = end_;
  return Read::kTypedBreak;
}

bool TerminalInput::ReadBehind(int descriptor) {
  std::memmove(burst_, burst_ + pos_, static_cast<std::size_t>(end_ - pos_));
  end_ -= pos_;
  pos_ = 0;
  if (end_ == static_cast<int>(sizeof burst_)) return false;
  const ssize_t got = read(descriptor, burst_ + end_, sizeof burst_ - static_cast<std::size_t>(end_));
  if (got <= 0) return false;  // a hang-up shows at the next read
  end_ += static_cast<int>(got);
  return true;
}

TerminalInput::Ahead TerminalInput::KeyAhead() const {
  KeyDecoder decoder = decoder_;
  bool pasting = line_.pasting() || held_key_ == kPasteBeginKey;
  for (int pos = pos_; pos < end_;) {
    const int key = decoder.Feed(burst_[pos++]);
    if (key == kPasteBeginKey || key == kPasteEndKey) {
      pasting = key == kPasteBeginKey;
    } else if (!pasting && (key == kBreakKey || key == kCloseKey)) {
      return {key, pos};
    }
  }
  return {kNoKey, end_};
}

int TerminalInput::TakeKeyAhead() {
  const Ahead ahead = KeyAhead();
  if (ahead.key == kNoKey) return kNoKey;
  held_key_ = kNoKey;
  pos_ = ahead.pos;
  return ahead.key;
}

void TerminalInput::PasteTimerEnded() {
  if (!paused_) {
    paused_ = true;
    return;
  }
  paused_ = false;
  // The paste ends as at its end marker.
  if (line_.RouteMarked(kPasteEndKey) == KeyboardLine::Route::kRefused) Beep();
}

void TerminalInput::DropUnread() {
  held_key_ = kNoKey;
  pos_ = end_;
  decoder_ = KeyDecoder(utf8_);
}

}  // namespace console
