#include "calculator/program.h"

#include "calculator/check_sites.h"
#include "calculator/dialogue.h"
#include "channel/console_binding.h"
#include "runtime/checks.h"
#include "runtime/console_exit.h"
#include "runtime/stop_program.h"

namespace calculator {

void RunProgram(console::Console& console) {
  runtime::BindPlatform(console);
  channel::BindInput(console);
  runtime::CheckPendingError(site::kBindInput);
  channel::BindOutput(console);
  runtime::CheckPendingError(site::kBindOutput);
  console.TakeTitle();
  runtime::InstallConsoleExitProcedure(console);
  RunDialogue();
}

}  // namespace calculator
