#pragma once

#include <chrono>

namespace console {

/// How often a screen console gives its window system a turn (drawing,
/// keys, the Close button) while the program runs on without waiting: a
/// turn costs far more than a whole cycle, and this is well within a frame.
inline constexpr int kEventTurnEveryMs = 4;

/// When the last turn was, and whether the next is due.
class EventTurns {
 public:
  bool Due() const { return Clock::now() - last_ >= std::chrono::milliseconds(kEventTurnEveryMs); }
  /// A turn was given: the console waited for events, or took them.
  void Given() { last_ = Clock::now(); }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_{};
};

}  // namespace console
