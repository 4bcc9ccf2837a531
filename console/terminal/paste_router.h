#pragma once

#include "console/screen/keyboard_line.h"

namespace console {

/// Where the terminal's keys go: what comes between a paste's markers goes
/// to the keyboard line's paste, whatever the console is doing. A start
/// marker inside a paste starts nothing new, so nothing before it is lost.
class PasteRouter {
 public:
  enum class Route {
    kTyped,    // a typed key, for the console to act on
    kPasted,   // a key of a paste, or a marker
    kRefused,  // a paste's end, and the paste was refused (too large, or no memory)
  };

  Route Take(int key, KeyboardLine& line);
  /// The paste under way ends, as at its end marker.
  Route End(KeyboardLine& line);
  /// The paste under way is broken off by the break, which ends the
  /// dialogue: what came of it is never taken.
  void Drop() { pasting_ = false; }
  bool pasting() const { return pasting_; }

 private:
  bool pasting_ = false;
};

}  // namespace console
