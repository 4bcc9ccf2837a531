#include "console/terminal/raw_terminal.h"

#include <unistd.h>
#include <csignal>
#include <cstring>

namespace console {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What raw mode switches off: line mode, echo, signal keys, flow control and
// the terminal's own rewriting of line ends.
constexpr tcflag_t kCookedInput = BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | INPCK | PARMRK;
constexpr tcflag_t kCookedOutput = OPOST;
constexpr tcflag_t kCookedLocal = ECHO | ECHONL | ICANON | ISIG | IEXTEN;

// What the crash handler puts back; a copy, since it may run at any time.
volatile std::sig_atomic_t crash_fd = -1;
termios crash_settings;
const char* volatile crash_bytes[3] = {"", "", ""};

// Only async-signal-safe calls; the disposition is back to the default, so
// raising the signal again ends the process by it.
extern "C" void OnCrash(int signal_number) {
  if (crash_fd >= 0) {
    for (const char* const bytes : crash_bytes) {
      [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, bytes, std::strlen(bytes));
    }
    tcsetattr(crash_fd, TCSANOW, &crash_settings);
  }
  std::raise(signal_number);
}

void WatchCrashes() {
  struct sigaction action = {};
  action.sa_handler = OnCrash;
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kCrashSignals) sigaction(signal_number, &action, nullptr);
}

}  // namespace

bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

bool IsControllingTerminal(int fd) { return tcgetpgrp(fd) >= 0; }

// The kernel's job control test is made by any call that may change the
// terminal; this one changes nothing.
void StopWhileInBackground(int fd) { tcdrain(fd); }

void RawTerminal::SetCrashBytes(const char* first, const char* second, const char* third) {
  crash_bytes[0] = "";  // never a mix of old and new texts
  crash_bytes[2] = third;
  crash_bytes[1] = second;
  crash_bytes[0] = first;
}

bool RawTerminal::Take(int fd) {
  if (!InForeground(fd)) return false;
  if (tcgetattr(fd, &saved_) != 0) return false;
  raw_ = saved_;
  raw_.c_iflag &= ~kCookedInput;
  raw_.c_oflag &= ~kCookedOutput;
  raw_.c_lflag &= ~kCookedLocal;
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 1;  // a read waits for a key, and returns with the first
  crash_settings = saved_;
  crash_fd = fd;
  WatchCrashes();
  if (tcsetattr(fd, TCSANOW, &raw_) != 0) {
    crash_fd = -1;
    return false;
  }
  fd_ = fd;
  return true;
}

bool RawTerminal::Reapply() { return fd_ >= 0 && InForeground(fd_) && tcsetattr(fd_, TCSANOW, &raw_) == 0; }

bool RawTerminal::StillRaw() const {
  termios now = {};
  if (fd_ < 0 || tcgetattr(fd_, &now) != 0) return true;  // nothing to take back
  return (now.c_iflag & kCookedInput) == 0 && (now.c_oflag & kCookedOutput) == 0 && (now.c_lflag & kCookedLocal) == 0 &&
         now.c_cc[VMIN] == 1;
}

void RawTerminal::Restore() {
  if (fd_ < 0) return;
  crash_fd = -1;
  tcsetattr(fd_, TCSANOW, &saved_);
  fd_ = -1;
}

}  // namespace console
