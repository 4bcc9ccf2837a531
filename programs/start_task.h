#pragma once

#include "console/console.h"

namespace programs {

/// Task start-up: picks the console for how calc16 was started and sets it
/// up. When that fails the process ends here with 255, with no report.
console::Console& StartTask();

}  // namespace programs
