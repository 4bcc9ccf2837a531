#pragma once

namespace console {

/// How often a screen console gives its window system a turn (drawing,
/// keys, the Close button) while the program runs on without waiting: a
/// turn costs far more than a whole cycle, and this is well within a frame.
inline constexpr int kEventTurnEveryMs = 4;

}  // namespace console
