#pragma once

#include "console/console.h"

namespace console {

/// The exit code of a task start-up that failed.
inline constexpr int kStartFailed = 255;

/// Task start-up: picks the console for how calc16 was started and sets it
/// up. When that fails the process ends here with 255, with no report.
Console& StartTask();

}  // namespace console
