#include "console/web/web_console.h"

#include <emscripten.h>

#include <cstdlib>

#include "console/cp1252.h"
#include "console/keys.h"

namespace console {

namespace {

// What the page queues for the program (web/console.js speaks the same).
constexpr int kEventNone = 0;
constexpr int kEventKey = 1;       // a key: its Unicode character or control code
constexpr int kEventPaste = 2;     // a paste: its characters follow as kEventPasted
constexpr int kEventPasted = 3;
constexpr int kEventPasteEnd = 4;
constexpr int kEventClose = 5;     // the frame's Close button

// The page's side. Each returns at once but WaitForEvent, which gives the
// browser its turn until an event comes (or, with 0, just once).
EM_JS(int, NextEvent, (int* value), {
  const event = Module.calc16.nextEvent();
  HEAP32[value >> 2] = event.value;
  return event.type;
});
EM_ASYNC_JS(void, WaitForEvent, (int timeout_ms), { await Module.calc16.waitForEvent(timeout_ms); });
EM_JS(void, ShowScreen, (const char* rows, int row, int column), {
  Module.calc16.showScreen(UTF8ToString(rows), row, column);
});
EM_JS(void, ShowTitle, (const char* title, int inactive), {
  Module.calc16.showTitle(UTF8ToString(title), inactive !== 0);
});
EM_JS(void, Beep, (), { Module.calc16.beep(); });
EM_ASYNC_JS(void, ShowBox, (const char* text), { await Module.calc16.showErrorBox(UTF8ToString(text)); });

}  // namespace

void WebConsole::TakeTitle() { line_.TakeTitle(); }

int WebConsole::ReadBuf(Char* buffer, int size) {
  CreateWindow();
  line_.BeginLine(buffer, size);
  Show();
  while (!line_.line_ended()) {
    WaitForEvent(-1);
    if (TakeQueuedEvents()) line_.Close();
  }
  return line_.FinishLine();
}

void WebConsole::WriteBuf(const Char* chars, int count) {
  CreateWindow();
  for (int i = 0; i < count; ++i) {
    if (line_.screen()->Show(chars[i]) == Screen::Change::kBeep) Beep();
  }
  Show();
}

void WebConsole::HandleEvents() {
  WaitForEvent(0);  // the page draws, and its keys come in
  if (TakeQueuedEvents()) line_.Close();
}

void WebConsole::RunInactive() {
  if (line_.screen() == nullptr) return;
  line_.MakeInactive();
  ShowTitle(line_.title(), 1);
  for (bool closed = false; !closed;) {
    WaitForEvent(-1);
    closed = TakeQueuedEvents();
  }
}

void WebConsole::ShowErrorBox(const char* text) { ShowBox(text); }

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
      const int key = KeyOfCharacter(static_cast<char32_t>(value));
      if (key >= 0 && line_.Key(key) == KeyboardLine::Action::kBreak) KeyboardLine::Break();
    } else if (type == kEventPaste) {
      line_.BeginPaste();
    } else if (type == kEventPasted) {
      const int key = KeyOfCharacter(static_cast<char32_t>(value));
      if (key >= 0) line_.PasteKey(key);
    } else if (type == kEventPasteEnd) {
      if (!line_.EndPaste()) Beep();
    }
  }
}

void WebConsole::CreateWindow() {
  if (!line_.CreateScreen()) return;
  ShowTitle(line_.title(), 0);
}

// The screen's rows as text for the page, each ended with LF: the page's
// grid is plain text, so the browser's selection, copy and screen readers
// work on it.
void WebConsole::Show() {
  const Screen& screen = *line_.screen();
  static char rows[Screen::kRows * (Screen::kColumns * 3 + 1) + 1];
  int size = 0;
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int column = 0; column < Screen::kColumns; ++column) {
      size += EncodeUtf8(UnicodeOf(screen.cell(row, column)), rows + size);
    }
    rows[size++] = '\n';
  }
  rows[size] = '\0';
  ShowScreen(rows, screen.row(), screen.column());
}

void WebConsole::Typed(Screen& screen, Char code) {
  screen.Show(code);
  Show();
}

void WebConsole::Erased(Screen& screen) {
  screen.EraseBack();
  Show();
}

void WebConsole::LineEnded(Screen& screen) { Typed(screen, kCarriageReturn); }

}  // namespace console
