#include "console/start_task.h"

#include <cstdlib>

#include "console/stream/stream_console.h"

namespace console {

namespace {
constexpr int kStartFailed = 255;
StreamConsole stream_console;
}  // namespace

Console& StartTask() {
  if (!stream_console.Start()) std::_Exit(kStartFailed);
  return stream_console;
}

}  // namespace console
