/*
 * Saves a terminal's settings before switching it to raw mode, with fd_ telling whether there is
 * anything to put back.
 */
#include "console/terminal/terminal_guard.h"

#include <unistd.h>

namespace console {

bool TerminalGuard::Take(int fd) {
  // From the background, changing the settings would stop the process.
  if (tcgetpgrp(fd) != getpgrp()) return false;
  if (tcgetattr(fd, &saved_) != 0) return false;
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON |
                                        IXOFF | INPCK | PARMRK);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  // A read waits for one byte and returns with it, with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
  // Set only after the change has succeeded, so Restore() after a failed first Take() does
  // nothing.
  fd_ = fd;
  return true;
}

void TerminalGuard::Restore() {
  if (fd_ < 0) return;
  tcsetattr(fd_, TCSANOW, &saved_);
  fd_ = -1;
}

}  // namespace console
