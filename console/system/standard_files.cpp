#include "console/system/standard_files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace console {

namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

bool OpenStandardFiles(ClosedStandardFiles& closed) {
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  for (int fd = 0; fd <= 2; ++fd) {
    *flags[fd] = !IsOpen(fd);
    if (!*flags[fd]) continue;
    // The lowest free descriptor is this one: the lower ones are open.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd) return false;
  }
  return true;
}

bool InputAndOutputAreATerminal() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

}  // namespace console
