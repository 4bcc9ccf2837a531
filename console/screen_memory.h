#pragma once

#include "console/screen.h"

namespace console {

/// Takes the memory for a console window's screen; nullptr when there is
/// none. It lives in a file of its own so a test build can make it fail.
Screen* AllocateScreen();

}  // namespace console
