#include "console/system/start_task.h"

#include <unistd.h>
#include <cstdlib>

#include "console/stream/stream_console.h"
#include "console/system/standard_files.h"
#include "console/terminal/terminal_console.h"

namespace console {

// Only the console that runs is made, so a start touches no other's memory.
Console& StartTask() {
  ClosedStandardFiles closed;
  if (!OpenStandardFiles(closed)) std::_Exit(kStartFailed);
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    static TerminalConsole terminal_console;
    if (!terminal_console.Start()) std::_Exit(kStartFailed);
    return terminal_console;
  }
  static StreamConsole stream_console;
  if (!stream_console.Start(closed)) std::_Exit(kStartFailed);
  return stream_console;
}

}  // namespace console
