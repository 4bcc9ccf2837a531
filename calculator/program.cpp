/*
 * Joins the dialogue to one console: each channel is bound and checked under its own place before
 * the dialogue, which never returns, takes over.
 */
#include "calculator/program.h"

#include "calculator/check_sites.h"
#include "calculator/dialogue.h"
#include "channel/text_channel.h"
#include "runtime/checks.h"
#include "runtime/stop_program.h"

namespace calculator {

void RunProgram(console::Console& console) {
  channel::Bind(channel::INPUT, console);
  runtime::CheckPendingError(site::kBindInput);
  channel::Bind(channel::OUTPUT, console);
  runtime::CheckPendingError(site::kBindOutput);
  console.TakeTitle();
  runtime::InstallConsoleExitProcedure(console);
  RunDialogue();
}

}  // namespace calculator
