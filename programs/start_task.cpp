#include "programs/start_task.h"

#include <cstdlib>

#include "console/stream/stream_console.h"
#include "console/system/standard_files.h"
#include "console/terminal/terminal_console.h"

namespace programs {

// Only the console that runs is made, so a start touches no other's memory.
console::Console& StartTask() {
  console::ClosedStandardFiles closed;
  if (!console::OpenStandardFiles(closed)) std::_Exit(console::kStartFailed);
  if (console::InputAndOutputAreATerminal()) {
    static console::TerminalConsole terminal_console;
    if (!terminal_console.Start()) std::_Exit(console::kStartFailed);
    return terminal_console;
  }
  static console::StreamConsole stream_console;
  if (!stream_console.Start(closed)) std::_Exit(console::kStartFailed);
  return stream_console;
}

}  // namespace programs
