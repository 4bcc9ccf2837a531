#pragma once

#include "console/console.h"

namespace calculator {

/// The program after task start-up: binds the channels to `console`, takes
/// its title, installs its exit procedure and runs the dialogue.
[[noreturn]] void RunProgram(console::Console& console);

}  // namespace calculator
