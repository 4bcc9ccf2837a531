#pragma once

#include "console/console.h"

namespace console {

/// Task start-up for the window: the application's initialisation. When it
/// cannot be had (no display, a platform plugin that will not load) the
/// process ends here with 255, with no window and no box.
Console& StartWindowTask(int& argc, char** argv);

}  // namespace console
