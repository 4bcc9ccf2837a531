/*
 * Builds the console on the first call and returns the same one afterwards.
 */
#include "console/web/start_web_task.h"

#include "console/web/web_console.h"

namespace console {

Console& StartWebTask() {
  static WebConsole console;
  return console;
}

}  // namespace console
