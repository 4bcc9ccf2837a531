#pragma once

namespace runtime {

using ExitProcedure = void (*)();

/// Head of the exit-procedure chain; none (nullptr) until the console
/// installs its own at start-up.
extern ExitProcedure EXITPROC;

/// Runs the chain: each procedure is taken out of EXITPROC before it runs,
/// with INOUTRES cleared, so one that installs another has it run next.
void RunExitProcedures();

}  // namespace runtime
