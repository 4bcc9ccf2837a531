#pragma once

#include <cstddef>

#include "console/console.h"
#include "console/screen/paste_buffer.h"
#include "console/screen/screen.h"
#include "console/screen/screen_session.h"
#include "console/screen/type_ahead.h"
#include "console/text/line_editor.h"
#include "console/text/line_ends.h"

namespace console {

/// How a screen console shows on `screen` what a key did to the line
/// being read.
class LineEcho {
 public:
  virtual void Typed(Screen& screen, Char code) = 0;  // a character went into the line
  virtual void Erased(Screen& screen) = 0;            // the last one was taken back
  virtual void LineEnded(Screen& screen) = 0;         // Enter

 protected:
  ~LineEcho() = default;
};

/// The line READBUF collects at a screen console, with the keys typed
/// ahead of it and the paste queue. A console feeds it keys as they arrive
/// and decides only how they arrive, how the screen shows and how it waits.
class KeyboardLine {
 public:
  KeyboardLine(LineEcho& echo, const ScreenSession& session) : echo_(echo), session_(session) {}
  KeyboardLine(const KeyboardLine&) = delete;
  KeyboardLine& operator=(const KeyboardLine&) = delete;

  /// READBUF begins a line over `buffer`: the keys typed ahead edit it.
  void BeginLine(Char* buffer, int size);
  bool line_ended() const { return line_ended_; }
  /// The line as READBUF hands it over, with CR LF; the count.
  int FinishLine();

  enum class Action { kNone, kBreak, kNoRoom };

  /// One typed key: the break key while CHECKBREAK is true asks for the
  /// break; other keys edit the line being read, or wait in the type-ahead
  /// while none is. kNoRoom: the type-ahead is full, and the key was not
  /// taken. Once the session is inactive, keys do nothing.
  Action Key(int key);

  /// The most a paste and what is left of earlier ones may hold; a paste
  /// that would take more, or one there is no memory for, is refused whole.
  static constexpr std::size_t kPasteLimit = 1 << 20;

  /// A paste is not typing: its keys are held whole, apart from the
  /// type-ahead, and edit READBUF's lines one by one as the program asks for
  /// them. Line breaks (LF, CR, CR LF) are Enter, other control codes are
  /// ignored. EndPaste is false when the paste was refused. Once the session
  /// is inactive a paste does nothing, and what was left of one goes.
  void BeginPaste();
  void PasteKey(int key);
  bool EndPaste();
  /// Whether an earlier paste is still being typed into lines, while the
  /// session is active. A console whose pastes come as a stream holds the
  /// next one back until then: each has the whole bound to itself, and
  /// pastes sent back to back are all taken.
  bool PasteQueued() const { return pasted_ < paste_.size() && !session_.inactive(); }

 private:
  void Edit(int key);
  void FeedPaste();
  void DropPaste();

  LineEcho& echo_;
  const ScreenSession& session_;

  TypeAhead type_ahead_;
  LineEditor line_{nullptr, 0};
  bool reading_ = false;  // a READBUF is collecting a line
  bool line_ended_ = false;

  PasteBuffer paste_;       // a paste's keys, Enter as CR, waiting for lines
  std::size_t pasted_ = 0;  // how many of them have gone into lines
  PasteBuffer arriving_;    // the paste being received
  bool paste_refused_ = false;
  LineEnds line_ends_;  // of the paste being received
};

}  // namespace console
