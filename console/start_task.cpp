/*
 * Picks the console: the terminal one when standard input and output are both terminals, otherwise
 * the stream one. The standard files are opened before either is tested or used, and a failed step
 * ends the process with kStartFailed.
 */
#include "console/start_task.h"

#include <cstdlib>
#include <unistd.h>

#include "console/standard_files.h"
#include "console/stream/stream_console.h"
#include "console/terminal/terminal_console.h"

namespace console {

namespace {
StreamConsole stream_console;
TerminalConsole terminal_console;
}  // namespace

Console& StartTask() {
  ClosedStandardFiles closed;
  if (!OpenStandardFiles(closed)) std::_Exit(kStartFailed);
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (!terminal_console.Start()) std::_Exit(kStartFailed);
    return terminal_console;
  }
  if (!stream_console.Start(closed)) std::_Exit(kStartFailed);
  return stream_console;
}

}  // namespace console
