#pragma once

#include "channel/text_channel.h"
#include "runtime/stop_program.h"

namespace calc16_test {

/// The run-time state as a new process has it: a run that ended by
/// throwing out of its process end leaves its own behind.
inline void ResetRunState() {
  runtime::EXITPROC = nullptr;
  runtime::EXITCODE = 0;
  runtime::ERRORADDR = runtime::kNoPlace;
  channel::INOUTRES = 0;
}

}  // namespace calc16_test
