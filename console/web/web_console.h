#pragma once

#include "console/console.h"
#include "console/screen/event_turns.h"
#include "console/screen/keyboard_line.h"

namespace console {

/// The console in a web page: its window is the page's console frame, an
/// 80 x 25 grid of text drawn by the page's script (web/console.js). The
/// program waits for the page's events (keys, pastes, the break keys, the
/// Close button) without blocking the browser; the page shows what the
/// screen holds whenever the browser gets its turn.
class WebConsole final : public Console, private LineEcho {
 public:
  void TakeTitle() override;
  int ReadBuf(Char* buffer, int size) override;
  void WriteBuf(const ChannelBuffer& chars, int count) override;
  void HandleEvents() override;
  void RunInactive() override;
  void ShowErrorBox(const char* text) override;
  [[noreturn]] void EndProcess(int code) override;

 private:
  void Typed(Screen& screen, Char code) override;
  void Erased(Screen& screen) override;
  void LineEnded(Screen& screen) override;

  void CreateWindow();
  // The screen to the page, if it changed since it was last shown.
  void ShowChanges();
  // Gives the browser its turn (drawing, events), waiting for an event up to
  // `timeout_ms` (-1: as long as it takes).
  void BrowserTurn(int timeout_ms);
  // Handles the events the page has queued; true when one closed the console.
  bool TakeQueuedEvents();
  void TakePaste();

  ScreenSession session_;
  KeyboardLine line_{*this, session_};
  bool changed_ = true;  // the screen differs from what the page shows
  int shown_row_ = 0;    // the cursor's row and the scroll count then
  unsigned shown_scrolls_ = 0;
  EventTurns turns_;
};

}  // namespace console
