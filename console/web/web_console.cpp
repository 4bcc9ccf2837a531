#include "console/web/web_console.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "console/screen/keys.h"
#include "console/screen/screen_text.h"
#include "runtime/stop_program.h"
#include "text/cp1252.h"

namespace console {

namespace {

// What the page queues for the program (web/console.js speaks the same).
constexpr int kEventNone = 0;
constexpr int kEventKey = 1;    // a key: its Unicode character or control code
constexpr int kEventPaste = 2;  // a paste: its characters are taken with TakePasted
constexpr int kEventClose = 3;  // the frame's Close button

// The page's side. Each returns at once but WaitForEvent, which gives the
// browser its turn until an event comes (or, with 0, just once).
// The page's script, which the formatter would take for C++.
// clang-format off
EM_JS(int, NextEvent, (int* value), {
  const event = Module.calc16.nextEvent();
  HEAP32[value >> 2] = event.value;
  return event.type;
});
// The next characters of the paste just taken, as many as fit; 0 at its end.
EM_JS(int, TakePasted, (int* characters, int room), {
  return Module.calc16.takePasted(HEAP32.subarray(characters >> 2, (characters >> 2) + room));
});
EM_ASYNC_JS(void, WaitForEvent, (int timeout_ms), { await Module.calc16.waitForEvent(timeout_ms); });
EM_JS(void, ShowScreen, (const char* rows, int row, int column, int completed), {
  Module.calc16.showScreen(UTF8ToString(rows), row, column, completed);
});
EM_JS(void, ShowTitle, (const char* title, int inactive), {
  Module.calc16.showTitle(UTF8ToString(title), inactive !== 0);
});
EM_JS(void, PageBeep, (), { Module.calc16.beep(); });
EM_ASYNC_JS(void, ShowBox, (const char* text), { await Module.calc16.showErrorBox(UTF8ToString(text)); });
// clang-format on

}  // namespace

void WebConsole::Opened() { ShowTitle(session().shown_title(), 0); }

// The page is told which rows were completed when it is shown.
void WebConsole::Redraw(Mark /*before*/) { changed_ = true; }

void WebConsole::Beep() { PageBeep(); }

void WebConsole::TakeEvents(bool wait) {
  BrowserTurn(wait ? -1 : 0);  // the page draws, and its keys come in
  if (TakeQueuedEvents()) session().Close();
}

void WebConsole::StayInactive() {
  ShowChanges();  // the last lines are told before the end
  ShowTitle(session().shown_title(), 1);
  for (bool closed = false; !closed;) {
    BrowserTurn(-1);
    closed = TakeQueuedEvents();
  }
}

void WebConsole::ShowErrorBox(const char* text) {
  ShowChanges();  // the session that led to the error stays in view
  ShowBox(text);
}

void WebConsole::EndProcess(int code) {
  // The page learns the code from the runtime's exit.
  emscripten_force_exit(code);
  std::_Exit(code);
}

bool WebConsole::TakeQueuedEvents() {
  bool close = false;
  for (;;) {
    int value = 0;
    const int type = NextEvent(&value);
    if (type == kEventNone) return close;
    if (type == kEventClose) {
      close = true;
    } else if (type == kEventKey) {
      const int key = text::KeyOfCharacter(static_cast<char32_t>(value));
      if (key >= 0 && line().Key(key) == KeyboardLine::Action::kBreak) runtime::StopAtBreak();
    } else if (type == kEventPaste) {
      TakePaste();
    }
  }
}

void WebConsole::TakePaste() {
  line().BeginPaste();
  static int characters[4096];
  for (int count; (count = TakePasted(characters, std::size(characters))) > 0;) {
    for (int i = 0; i < count; ++i) {
      if (const int key = text::KeyOfCharacter(static_cast<char32_t>(characters[i])); key >= 0) line().PasteKey(key);
    }
  }
  if (!line().EndPaste()) Beep();  // too large, or no memory: refused
}

void WebConsole::BrowserTurn(int timeout_ms) {
  ShowChanges();
  WaitForEvent(timeout_ms);
}

// The screen's rows as text for the page, each ended with LF: the page's
// grid is plain text, so the browser's selection, copy and screen readers
// work on it.
void WebConsole::ShowChanges() {
  if (!changed_ || session().screen() == nullptr) return;
  changed_ = false;
  const Screen& screen = *session().screen();
  static char rows[Screen::kRows * (Screen::kColumns * 3 + 1) + 1];
  int size = 0;
  for (int row = 0; row < Screen::kRows; ++row) {
    char32_t characters[Screen::kColumns];
    RowUnicode(screen, row, 0, Screen::kColumns, characters);
    for (const char32_t character : characters) size += text::EncodeUtf8(character, rows + size);
    rows[size++] = '\n';
  }
  rows[size] = '\0';
  // The rows from the one the cursor was on to the one above it now were
  // ended since; those that moved up off the screen are not told.
  const long moved_up = static_cast<long>(screen.scrolls() - shown_scrolls_);
  const long completed = std::clamp<long>(screen.row() - (shown_row_ - moved_up), 0, screen.row());
  shown_row_ = screen.row();
  shown_scrolls_ = screen.scrolls();
  ShowScreen(rows, screen.row(), screen.column(), static_cast<int>(completed));
}

}  // namespace console
