#pragma once

#include <cstddef>

#include "console/console.h"
#include "console/screen/line_editor.h"
#include "console/screen/line_ends.h"
#include "console/screen/paste_buffer.h"
#include "console/screen/screen.h"
#include "console/screen/screen_session.h"
#include "console/screen/type_ahead.h"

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
/// ahead of it and the queue behind them. A console feeds it keys as they
/// arrive and decides only how they arrive, how the screen shows and how it
/// waits. Keys reach the lines in the order they came, typed or pasted: the
/// type-ahead first, then the queue, which holds the pastes and every key
/// typed while something waits there or the type-ahead is full.
class KeyboardLine {
 public:
  KeyboardLine(LineEcho& echo, const ScreenSession& session) : echo_(echo), session_(session) {}
  KeyboardLine(const KeyboardLine&) = delete;
  KeyboardLine& operator=(const KeyboardLine&) = delete;

  /// READBUF begins a line over `buffer`: the keys that wait edit it.
  void BeginLine(Char* buffer, int size);
  bool line_ended() const { return line_ended_; }
  /// The line as READBUF hands it over, with CR LF; the count.
  int FinishLine();

  enum class Action { kNone, kBreak, kNoRoom };

  /// One typed key: the break key while CHECKBREAK is true asks for the
  /// break at once; other keys edit the line being read, or wait behind
  /// all that waits already. kNoRoom: the queue is at its bound, and the
  /// key was not taken. Once the session is inactive, keys do nothing.
  Action Key(int key);

  /// The most the queue may hold, of pastes and typed keys together: a
  /// paste that would take more, or one there is no memory for, is refused
  /// whole, and a typed key finds no room.
  static constexpr std::size_t kQueueLimit = 1 << 20;

  /// A paste is not typing: its keys are held whole and edit READBUF's
  /// lines one by one as the program asks for them. Line breaks (LF, CR,
  /// CR LF) are Enter, other control codes are ignored; DEL is a character
  /// as any other. PasteKey is false once the paste is refused, and EndPaste
  /// then is false too. Keys typed while a paste arrives go behind it,
  /// taken or refused. Once the session is inactive a paste does nothing,
  /// and what waited goes.
  void BeginPaste();
  bool PasteKey(int key);
  /// The paste could not be had whole on its way: none of it is taken.
  void RefusePaste();
  bool EndPaste();
  bool pasting() const { return pasting_; }

  /// A console whose pastes come as keys between markers (the terminal's)
  /// hands each key here: the markers and what lies between them are the
  /// paste's, whatever the console is doing. A start marker inside a paste
  /// starts nothing new, so nothing before it is lost.
  enum class Route {
    kTyped,    // a typed key, for the console to act on
    kPasted,   // a key of a paste, or a marker
    kRefused,  // a paste's end, and the paste was refused (too large, or no memory)
  };
  Route RouteMarked(int key);
  /// The paste under way is broken off by the break, which ends the
  /// dialogue: none of it is taken, and the keys after it are typed.
  void DropPaste() { pasting_ = false; }
  /// Whether keys wait in the queue, while the session is active. A console
  /// whose pastes come as a stream holds the next one back until then: each
  /// has the whole bound to itself, and pastes sent back to back are all
  /// taken.
  bool Queued() const { return fed_ < queue_.size() && !session_.inactive(); }

 private:
  void Edit(int key);
  // A typed key waits `behind` all that waits already.
  Action Hold(PasteBuffer& behind, int key);
  void FeedQueue();
  void DropQueue();
  // All that waits, against the bound.
  std::size_t Waiting() const { return queue_.size() - fed_ + arriving_.size() + typed_while_arriving_.size(); }

  LineEcho& echo_;
  const ScreenSession& session_;

  TypeAhead type_ahead_;
  LineEditor line_{nullptr, 0};
  bool reading_ = false;  // a READBUF is collecting a line
  bool line_ended_ = false;

  PasteBuffer queue_;     // keys behind the type-ahead, Enter as CR, waiting for lines
  std::size_t fed_ = 0;   // how many of them have gone into lines
  bool pasting_ = false;  // between BeginPaste and EndPaste
  PasteBuffer arriving_;  // the paste being received
  PasteBuffer typed_while_arriving_;
  bool paste_refused_ = false;
  LineEnds line_ends_;  // of the paste being received
};

}  // namespace console
