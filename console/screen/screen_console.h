#pragma once

#include "console/console.h"
#include "console/screen/event_turns.h"
#include "console/screen/keyboard_line.h"
#include "console/screen/screen.h"
#include "console/screen/screen_session.h"

namespace console {

/// What the terminal, the window and the page have in common: the session
/// with its title and screen, the keyboard line, READBUF's wait for a
/// line, WRITEBUF into the screen, the turns given while the program runs
/// on, and the inactive state's wait for the close. It changes the screen
/// itself; a front end only draws what changed, waits, and feeds the keys
/// and pastes it gets into the keyboard line.
class ScreenConsole : public Console, private LineEcho {
 public:
  /// The title is the program file's full path.
  void TakeTitle() final;
  int ReadBuf(Char* buffer, int size) final;
  void WriteBuf(const ChannelBuffer& chars, int count) final;
  void HandleEvents() final;
  void RunInactive() final;

 protected:
  // Where the cursor was and how often the text had moved up, before a change.
  struct Mark {
    int row;
    unsigned scrolls;
  };

  /// Where the program file's path comes from: a path, cut to fit `size`.
  using ProgramFile = void (*)(char* path, int size);

  explicit ScreenConsole(ProgramFile program_file) : program_file_(program_file) {}
  ~ScreenConsole() = default;
  ScreenConsole(const ScreenConsole&) = delete;
  ScreenConsole& operator=(const ScreenConsole&) = delete;

  ScreenSession& session() { return session_; }
  const ScreenSession& session() const { return session_; }
  KeyboardLine& line() { return line_; }

  // The front end's part.
  /// The console window was created with the first prompt: show it.
  virtual void Opened() = 0;
  /// One character went onto the screen.
  virtual void Shown(Char /*code*/, Screen::Change change) {
    if (change == Screen::Change::kBeep) Beep();
  }
  /// The line editor took the last character back.
  virtual void ErasedBack(Screen::Erased /*erased*/) {}
  /// A run of changes is over: draw them.
  virtual void Redraw(Mark /*before*/) {}
  virtual void Beep() = 0;
  /// The input that came: keys and pastes to the keyboard line, the break
  /// and the close acted on; after a wait for some when `wait`, else a
  /// turn while the program runs on.
  virtual void TakeEvents(bool wait) = 0;
  /// The inactive state shows (the title, what is left to do), and lasts
  /// until the window is closed.
  virtual void StayInactive() = 0;

 private:
  void Typed(Screen& screen, Char code) final;
  void Erased(Screen& screen) final;
  void LineEnded(Screen& screen) final;
  Mark MarkScreen() const { return {session_.screen()->row(), session_.screen()->scrolls()}; }
  void CreateWindow();
  // The front end's events taken, waiting for them or not: a turn given.
  void Turn(bool wait);

  const ProgramFile program_file_;
  ScreenSession session_;
  KeyboardLine line_{*this, session_};
  EventTurns turns_;
};

}  // namespace console
