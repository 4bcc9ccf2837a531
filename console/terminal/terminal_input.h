#pragma once

#include "console/screen/keyboard_line.h"
#include "console/screen/keys.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_output.h"

namespace console {

/// What the end of the next wait for the terminal's input means.
enum class WaitEnd {
  kAsked,           // the caller's own limit: nothing came
  kSettle,          // a lone ESC is the Escape key
  kPastePause,      // a paste pauses: a break key on its own is typed from now on
  kPasteQuiet,      // a paused paste stayed quiet: it has ended
  kForegroundLook,  // in the background: time to look whether the terminal is ours again
};

struct NextWait {
  WaitEnd end;
  int ms;               // -1: no limit
  bool watch_terminal;  // false in the background, where the input is the shell's
};

/// What the choice of the next wait depends on.
struct InputState {
  bool lone_escape;  // the decoder holds an ESC, and nothing has come after it
  bool pasting;
  bool paste_paused;
  bool background;
};

/// The next wait, for a caller that waits at most `asked_ms` (-1: no
/// limit; 0: a look that does not wait, which no timer lengthens).
NextWait ChooseWait(int asked_ms, InputState state);

/// The terminal's input between its reads and its keys: the burst read and
/// not yet decoded, the key held while it finds no room, what is typed
/// while the output is held, and the paste under way with its timers.
class TerminalInput {
 public:
  TerminalInput(bool utf8, KeyboardLine& line, TerminalOutput& output)
      : utf8_(utf8), decoder_(utf8), line_(line), output_(output) {}

  /// Keys decoded and not yet taken, or bytes not yet decoded.
  bool Unread() const { return held_key_ != kNoKey || pos_ < end_; }
  InputState State(bool background) const { return {decoder_.LoneEscape(), line_.pasting(), paused_, background}; }

  enum class Read {
    kBurst,       // bytes came, to be fed
    kNothing,     // interrupted, or nothing there after all
    kGone,        // hung up, or no longer readable
    kTypedBreak,  // a break key on its own in a paused paste: it is typed, and the paste goes
  };
  Read ReadBurst(int descriptor);
  /// While the output is held: what is typed goes in behind what waits.
  /// False when nothing more could be read.
  bool ReadBehind(int descriptor);

  enum class Fed {
    kAll,        // every key taken
    kStillHeld,  // the key held before still finds no room
    kHeld,       // a key found no room, and is held with the bytes after it
  };
  /// What comes between a paste's markers goes to the paste, whatever the
  /// console is doing: typed keys only reach `on_key`, which says whether
  /// the key found room. A paste's start waits while an earlier paste is
  /// still being typed.
  template <class OnKey>
  Fed Feed(OnKey on_key);

  /// The first break or close key typed behind held keys, outside a paste,
  /// taken: it acts at once, as it would if there had been room, and what
  /// was held before it goes, as the type-ahead goes with the break.
  int TakeKeyAhead();
  bool CloseKeyAhead() const { return KeyAhead().key == kCloseKey; }

  /// The key a lone ESC is once it has settled.
  int Settle() { return decoder_.Settle(); }
  /// A paste's timer ran out: it pauses, and after a pause, ends.
  void PasteTimerEnded();
  /// Everything not yet taken goes.
  void DropUnread();

 private:
  // A key ends every sequence, so the decoder is at rest both where a key
  // is held and just past the key ahead.
  struct Ahead {
    int key;  // kBreakKey or kCloseKey; kNoKey when there is none
    int pos;  // just past it in the burst
  };
  Ahead KeyAhead() const;
  void Beep() { output_.Beep(); }

  const bool utf8_;
  KeyDecoder decoder_;
  KeyboardLine& line_;
  TerminalOutput& output_;
  bool paused_ = false;  // a paste is under way, and quiet for a while
  unsigned char burst_[256];
  int pos_ = 0;
  int end_ = 0;
  int held_key_ = kNoKey;
};

template <class OnKey>
TerminalInput::Fed TerminalInput::Feed(OnKey on_key) {
  if (held_key_ == kPasteBeginKey) {
    if (line_.Queued()) return Fed::kStillHeld;
    line_.RouteMarked(held_key_);
    held_key_ = kNoKey;
  } else if (held_key_ != kNoKey) {
    if (!on_key(held_key_)) return Fed::kStillHeld;
    held_key_ = kNoKey;
  }
  while (pos_ < end_) {
    const int key = decoder_.Feed(burst_[pos_++]);
    if (key == kNoKey) continue;
    if (key == kPasteBeginKey && !line_.pasting() && line_.Queued()) {
      held_key_ = key;
      return Fed::kHeld;
    }
    const KeyboardLine::Route route = line_.RouteMarked(key);
    if (route == KeyboardLine::Route::kRefused) Beep();
    if (route != KeyboardLine::Route::kTyped) continue;
    if (!on_key(key)) {
      held_key_ = key;
      return Fed::kHeld;
    }
  }
  return Fed::kAll;
}

}  // namespace console
