/*
 * Runs exit procedures until one returns leaving EXITPROC null; a procedure continues the chain by
 * setting EXITPROC itself.
 */
#include "runtime/exit_procedures.h"

#include "channel/text_channel.h"

namespace runtime {

ExitProcedure EXITPROC = nullptr;

void RunExitProcedures() {
  while (EXITPROC != nullptr) {
    ExitProcedure procedure = EXITPROC;
    EXITPROC = nullptr;
    channel::INOUTRES = 0;
    procedure();
  }
}

}  // namespace runtime
