#include "runtime/console_exit.h"

#include "runtime/exit_procedures.h"
#include "runtime/stop_program.h"

namespace runtime {

namespace {

console::Console* installed = nullptr;
ExitProcedure kept = nullptr;

void ConsoleExitProcedure() {
  // After a failed check the error box follows at once: no waiting here.
  if (!ERRORADDR.IsNone()) return;
  EXITPROC = kept;
  installed->RunInactive();
}

}  // namespace

void InstallConsoleExitProcedure(console::Console& console) {
  installed = &console;
  kept = EXITPROC;
  EXITPROC = ConsoleExitProcedure;
}

}  // namespace runtime
