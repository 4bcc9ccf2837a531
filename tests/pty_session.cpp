/*
 * Runs a program on a pseudo-terminal of its own, so that tests can type to it, watch its output
 * and learn how it ended. The constructor starts it, and the waiting methods gather what it writes
 * into output_ as they poll. Whichever of StillRunningAfter and ExitCode first sees the end reaps
 * the process and sets ended_, so it is not waited for twice.
 */
#include "tests/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace calc16_test {

namespace {
using Clock = std::chrono::steady_clock;
}

PtySession::PtySession(const char* program, const char* locale, bool background) {
  winsize size = {};
  size.ws_row = 30;
  size.ws_col = 100;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
  // Taken before the fork, while the program cannot have changed the settings yet;
  // SettingsRestored compares against it.
  tcgetattr(slave_, &before_);
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take one, so this must come before
    // TIOCSCTTY.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    close(slave_);
    setenv("LC_ALL", locale, 1);
    setenv("TERM", "xterm", 1);
    if (background) {
      // A group of its own is not the terminal's foreground; this process
      // stays behind to hand on how the program ended.
      const pid_t program_pid = fork();
      if (program_pid == 0) {
        setpgid(0, 0);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
      }
      int status = 0;
      waitpid(program_pid, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    }
    execl(program, program, static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit leaves the exit handlers and buffered output copied
    // from the test process alone.
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

void PtySession::Type(std::string_view keys) {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("typing failed");
}

void PtySession::ReadAvailable(int ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, ms) <= 0) return;
  char chunk[4096];
  const ssize_t got = read(master_, chunk, sizeof chunk);
  if (got > 0) output_.append(chunk, static_cast<std::size_t>(got));
}

bool PtySession::WaitFor(std::string_view text, int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  // Searches everything since the start, so text that was shown before the call matches at once.
  while (output_.find(text) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    ReadAvailable(20);
  }
  return true;
}

bool PtySession::StillRunningAfter(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    // Reading while waiting keeps the program from blocking on a full terminal buffer.
    ReadAvailable(20);
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      return false;
    }
  }
  return true;
}

void PtySession::Signal(int signal_number) { kill(pid_, signal_number); }

int PtySession::ExitCode() {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!ended_) {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
    } else if (Clock::now() >= deadline) {
      throw std::runtime_error("program did not end; output: " + output_);
    } else {
      ReadAvailable(20);
    }
  }
  ReadAvailable(0);
  // A program ended by a signal gives -1; one started in the background gives 128 instead, from
  // the process that stands between.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool PtySession::SettingsRestored() const {
  termios now = {};
  // The slave side stays open in this process, so the settings can still be read after the program
  // has ended.
  tcgetattr(slave_, &now);
  return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
         now.c_cflag == before_.c_cflag && now.c_lflag == before_.c_lflag &&
         std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
}

}  // namespace calc16_test
