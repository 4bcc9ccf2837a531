#pragma once

#include "console/screen/screen.h"

namespace console {

/// The longest WINDOWTITLE, in characters.
inline constexpr int kTitleLength = 79;

/// A screen console's session (terminal, window, web page): its title, the
/// console window's screen, the inactive state the exit procedure leaves
/// it in, and the two ways the keyboard stops the program, the break and
/// the window closed.
class ScreenSession {
 public:
  ScreenSession() = default;
  ~ScreenSession() { DestroyScreen(); }
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  /// The most the window's title holds: the prefix of the inactive state,
  /// the program's path and the bracket after it.
  static constexpr int kShownTitleLength = kTitleLength + 11;

  /// WINDOWTITLE: the program file's full path, cut to kTitleLength.
  void TakeTitle(const char* path);
  const char* title() const { return title_; }
  /// The title as the window shows it: "(Inactive <title>)" once inactive.
  const char* shown_title() const { return shown_title_; }

  /// With the first prompt: the console window's screen. True when it was
  /// made just now; stops with run-time error 203 when there is no memory.
  bool CreateScreen();
  /// The screen while the window exists; nullptr before and after.
  Screen* screen() const { return screen_; }

  /// The exit procedure's CHECKBREAK := false: typed keys and pastes do
  /// nothing from now on.
  void MakeInactive();
  bool inactive() const { return !check_break_; }

  /// The window closed while the program runs: it goes with its screen,
  /// and the program ends with 255; the exit procedure then finds none.
  [[noreturn]] void Close();

 private:
  void DestroyScreen() noexcept;

  char title_[kTitleLength + 1] = {};
  char shown_title_[kShownTitleLength + 1] = {};
  Screen* screen_ = nullptr;
  bool check_break_ = true;
};

}  // namespace console
