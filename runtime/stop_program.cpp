#include "runtime/stop_program.h"

#include <cstdio>
#include <cstdlib>

#include "channel/text_channel.h"

namespace runtime {

std::uint16_t EXITCODE = 0;
Place ERRORADDR = kNoPlace;
ExitProcedure EXITPROC = nullptr;

namespace {

console::Console* installed = nullptr;
ExitProcedure kept = nullptr;

// Each procedure is taken out of EXITPROC before it runs, with INOUTRES
// cleared, so one that installs another has it run next.
void RunExitProcedures() {
  while (EXITPROC != nullptr) {
    const ExitProcedure procedure = EXITPROC;
    EXITPROC = nullptr;
    channel::INOUTRES = 0;
    procedure();
  }
}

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

void StopProgram(std::uint16_t code, Place place) {
  EXITCODE = code;
  ERRORADDR = place;
  RunExitProcedures();
  if (!ERRORADDR.IsNone()) {
    ReportText report;
    FormatReport(EXITCODE, ERRORADDR, report);
    installed->ShowErrorBox(report.data());
  }
  installed->EndProcess(EXITCODE & 0xFF);
  std::abort();  // a console whose process end returned must not run on
}

void FormatReport(std::uint16_t code, Place place, ReportText& text) {
  std::snprintf(text.data(), text.size(), "Runtime error %d at %04X:%04X.", static_cast<int>(code),
                static_cast<unsigned>(place.segment), static_cast<unsigned>(place.offset));
}

}  // namespace runtime
