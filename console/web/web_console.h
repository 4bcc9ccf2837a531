#pragma once

#include "console/screen/screen_console.h"
#include "console/web/program_url.h"

namespace console {

/// The console in a web page: its window is the page's console frame, an
/// 80 x 25 grid of text drawn by the page's script (web/console.js). The
/// program waits for the page's events (keys, pastes, the break keys, the
/// Close button) without blocking the browser; the page shows what the
/// screen holds whenever the browser gets its turn.
class WebConsole final : public ScreenConsole {
 public:
  WebConsole() : ScreenConsole(ProgramUrl) {}

  void ShowErrorBox(const char* text) override;
  [[noreturn]] void EndProcess(int code) override;

 private:
  void Opened() override;
  void Redraw(Mark before) override;
  void Beep() override;
  void TakeEvents(bool wait) override;
  void StayInactive() override;

  // The screen to the page, if it changed since it was last shown.
  void ShowChanges();
  // Gives the browser its turn (drawing, events), waiting for an event up to
  // `timeout_ms` (-1: as long as it takes).
  void BrowserTurn(int timeout_ms);
  // Handles the events the page has queued; true when one closed the console.
  bool TakeQueuedEvents();
  void TakePaste();

  bool changed_ = true;  // the screen differs from what the page shows
  int shown_row_ = 0;    // the cursor's row and the scroll count then
  unsigned shown_scrolls_ = 0;
};

}  // namespace console
