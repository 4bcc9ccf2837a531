#pragma once

#include "console/console.h"

namespace runtime {

/// Installs the console's exit procedure at the head of EXITPROC, keeping
/// the procedure that was there to put back when it runs.
void InstallConsoleExitProcedure(console::Console& console);

}  // namespace runtime
