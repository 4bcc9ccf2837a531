#include "runtime/stop_program.h"

#include <cstdlib>

#include "runtime/error_report.h"
#include "runtime/exit_procedures.h"

namespace runtime {

std::uint16_t EXITCODE = 0;
Place ERRORADDR = kNoPlace;

namespace {
console::Console* platform = nullptr;
}  // namespace

void BindPlatform(console::Console& console) { platform = &console; }

void StopProgram(std::uint16_t code, Place place) {
  EXITCODE = code;
  ERRORADDR = place;
  RunExitProcedures();
  if (!ERRORADDR.IsNone()) {
    ReportText report;
    FormatReport(EXITCODE, ERRORADDR, report);
    platform->ShowErrorBox(report.data());
  }
  platform->EndProcess(EXITCODE & 0xFF);
  std::abort();  // a console whose process end returned must not run on
}

}  // namespace runtime
