#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace calc16_test {

namespace {
using Clock = std::chrono::steady_clock;
}

// The child is a little shell: the terminal's session leader, which starts
// the program in a process group of its own, as a shell starts a job (a job
// control stop needs a group that is not orphaned), hands its pid back, and
// reports its stops and its end.
PtySession::PtySession(const char* program, const char* locale, Start start, const char* const* arguments,
                       const termios* settings) {
  winsize size = {};
  size.ws_row = 30;
  size.ws_col = 100;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
  if (settings != nullptr && tcsetattr(slave_, TCSANOW, settings) != 0) throw std::runtime_error("tcsetattr");
  tcgetattr(slave_, &before_);
  input_ = master_;
  int input_pipe[2] = {-1, -1};
  int report[2] = {-1, -1};
  if (start == Start::kPipedInput && pipe(input_pipe) != 0) throw std::runtime_error("pipe");
  if (pipe(report) != 0) throw std::runtime_error("pipe");
  if (input_pipe[1] >= 0) input_ = input_pipe[1];
  const pid_t test = getpid();
  shell_ = fork();
  if (shell_ == 0) {
    DieWithParent(test);
    DefaultSignals();
    const pid_t shell = getpid();
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    signal(SIGTTOU, SIG_IGN);  // it hands the terminal to the job
    const pid_t job = fork();
    if (job == 0) {
      // The job puts itself in the foreground too, as a shell's child does:
      // it must be there before the program looks, whichever of the two
      // runs first.
      DieWithParent(shell);
      const bool controlling = start != Start::kNotControlling;
      controlling ? setpgid(0, 0) : setsid();
      if (start != Start::kBackground && controlling) tcsetpgrp(slave_, getpid());
      signal(SIGTTOU, SIG_DFL);
      dup2(start == Start::kPipedInput ? input_pipe[0] : slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      for (const int fd : {input_pipe[0], input_pipe[1], report[0], report[1], master_, slave_}) {
        if (fd > 2) close(fd);
      }
      setenv("LC_ALL", locale, 1);
      setenv("TERM", "xterm", 1);
      const char* argv[16] = {program};
      for (int i = 0; arguments != nullptr && arguments[i] != nullptr && i + 2 < 16; ++i) argv[i + 1] = arguments[i];
      execv(program, const_cast<char* const*>(argv));
      _exit(127);
    }
    if (input_pipe[0] >= 0) close(input_pipe[0]), close(input_pipe[1]);
    if (start != Start::kNotControlling) setpgid(job, job);
    if (start != Start::kBackground && start != Start::kNotControlling) tcsetpgrp(slave_, job);
    [[maybe_unused]] ssize_t ignored = write(report[1], &job, sizeof job);
    for (;;) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED) != job) _exit(126);
      if (WIFSTOPPED(status)) {
        const char stopped = 'S';
        ignored = write(report[1], &stopped, 1);
        continue;
      }
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      _exit(kDiedBySignal);
    }
  }
  close(report[1]);
  report_ = report[0];
  if (input_pipe[0] >= 0) close(input_pipe[0]);
  if (read(report_, &pid_, sizeof pid_) != sizeof pid_) throw std::runtime_error("no program started");
}

PtySession::~PtySession() {
  if (!ended_) {
    KillSession(shell_);  // the shell is its leader: its jobs too, a shell's own among them
    kill(pid_, SIGKILL);  // in a session of its own when the terminal is not its controlling one
    waitpid(shell_, nullptr, 0);
  }
  if (input_ != master_ && input_ >= 0) close(input_);
  close(report_);
  close(master_);
  close(slave_);
}

void PtySession::EndInput() {
  if (input_ != master_ && input_ >= 0) close(input_);
  input_ = -1;
}

void PtySession::Type(std::string_view keys) {
  if (write(input_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("typing failed");
}

void PtySession::TypeWhileReading(std::string_view keys) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!keys.empty()) {
    if (Clock::now() >= deadline) throw std::runtime_error("typing stalled");
    pollfd fds[2] = {{master_, POLLIN, 0}, {input_, POLLOUT, 0}};
    if (poll(fds, 2, 100) <= 0) continue;
    if ((fds[0].revents & POLLIN) != 0) ReadAvailable(0);
    if ((fds[1].revents & POLLOUT) != 0) {
      // Sends at most 512 bytes a round, so 1200 keys take at least three writes (512, 512, 176),
      // with a chance to read between them.
      const ssize_t put = write(input_, keys.data(), std::min<std::size_t>(keys.size(), 512));
      if (put > 0) keys.remove_prefix(static_cast<std::size_t>(put));
    }
  }
}

bool PtySession::ReadAvailable(int ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, ms) <= 0) return false;
  char chunk[4096];
  const ssize_t got = read(master_, chunk, sizeof chunk);
  if (got > 0) output_.append(chunk, static_cast<std::size_t>(got));
  if (output_.size() > kMostOutput) throw std::runtime_error("the program ran away: more than 256 MiB of output");
  return got > 0;
}

namespace {

// Bytes as a C string literal would spell them, so that a report shows
// the control codes and escape sequences that came.
std::string Spelled(std::string_view bytes) {
  std::string spelled;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == '\\') {
      spelled += "\\\\";
    } else if (code >= 32 && code < 127) {
      spelled += byte;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
      spelled += escaped;
      if (code == '\n') spelled += '\n';
    }
  }
  return spelled;
}

}  // namespace

bool PtySession::ReadUntil(const std::function<bool()>& ready, int ms, std::string_view what) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!ready()) {
    if (Clock::now() >= deadline) {
      // The state waited for and all that came instead, for a failure
      // that may not come again.
      if (ms > 0) {
        std::fprintf(stderr, "pty session: waited %d ms for %.*s; the whole output:\n%s\n", ms,
                     static_cast<int>(what.size()), what.data(), Spelled(output_).c_str());
      }
      return false;
    }
    ReadAvailable(5);
  }
  return true;
}

std::size_t PtySession::WaitPast(std::size_t from, std::string_view text, int ms) {
  std::size_t at = std::string::npos;
  const std::string what = "\"" + Spelled(text) + "\" from byte " + std::to_string(from);
  if (!ReadUntil([&] { return (at = output_.find(text, from)) != std::string::npos; }, ms, what)) {
    return std::string::npos;
  }
  return at + text.size();
}

bool PtySession::StillRunningAfter(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    ReadAvailable(20);
    // Waits for the shell, not pid_: the program is a grandchild, which this process cannot wait
    // for.
    if (waitpid(shell_, &status_, WNOHANG) == shell_) {
      ended_ = true;
      return false;
    }
  }
  return true;
}

void PtySession::Signal(int signal_number) { kill(pid_, signal_number); }

void PtySession::Resize(int columns) {
  winsize size = {};
  size.ws_row = 30;
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::SignalForeground(int signal_number) { kill(-tcgetpgrp(master_), signal_number); }

bool PtySession::WaitStopped(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    ReadAvailable(10);
    pollfd report{report_, POLLIN, 0};
    char stopped = 0;
    // Takes one report byte per call, so two stops need two calls, and a stop from before the call
    // still counts. After the shell's end the read gives 0, which is no stop.
    if (poll(&report, 1, 0) == 1 && read(report_, &stopped, 1) == 1) return true;
  }
  return false;
}

void PtySession::HoldOutput(bool hold) { tcflow(slave_, hold ? TCOOFF : TCOON); }

bool PtySession::WaitPolling(int limit_ms, int ms) {
  return ReadUntil([&] { return PollLimit(pid_) == limit_ms; }, ms, "a poll of " + std::to_string(limit_ms) + " ms");
}

bool PtySession::WaitIdle(int ms) { return WaitTypedTaken(-1, ms); }

bool PtySession::WaitSignalTaken(int ms) {
  return ReadUntil([&] { return !SignalPending(pid_); }, ms, "the signal taken");
}

bool PtySession::WaitTypedTaken(int limit_ms, int ms) {
  // Nothing left in the terminal's input queue nor a signal to take, then
  // the poll: one after the read and the signal.
  // A program that has ended waits for nothing: that is the answer at once.
  bool ended = false;
  const bool idle = ReadUntil(
      [&] {
        int waiting = 0;
        ended = kill(pid_, 0) != 0;
        return ended || (ioctl(slave_, TIOCINQ, &waiting) == 0 && waiting == 0 && !SignalPending(pid_) &&
                         PollLimit(pid_) == limit_ms);
      },
      ms, "all typed taken and a poll of " + std::to_string(limit_ms) + " ms");
  if (ended) {
    std::fprintf(stderr, "pty session: the program ended while a poll of %d ms was waited for; its output:\n%s\n",
                 limit_ms, Spelled(output_).c_str());
    return false;
  }
  // What it wrote before it waited is all there to read now.
  while (idle && ReadAvailable(0)) {
  }
  return idle;
}

bool PtySession::WaitBlockedWriting(int ms, pid_t job) {
  return ReadUntil([&] { return WaitsToWrite(job != 0 ? job : pid_); }, ms, "a write held");
}

bool PtySession::WaitTypedTakenWhileWriting(int ms) {
  return ReadUntil(
      [&] {
        int waiting = 0;
        return ioctl(slave_, TIOCINQ, &waiting) == 0 && waiting == 0 && WaitsToWrite(pid_);
      },
      ms, "all typed taken while a write is held");
}

termios PtySession::Settings() const {
  termios now = {};
  tcgetattr(slave_, &now);
  return now;
}

void PtySession::SetSettings(const termios& settings) { tcsetattr(slave_, TCSANOW, &settings); }

int PtySession::ExitCode() {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (!ended_) {
    if (waitpid(shell_, &status_, WNOHANG) == shell_) {
      ended_ = true;
    } else if (Clock::now() >= deadline) {
      throw std::runtime_error("program did not end; output: " + output_);
    } else {
      ReadAvailable(20);
    }
  }
  ReadAvailable(0);
  const int code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  // Turns the shell's 250 for a signal death into -1, the same value as when the shell itself was
  // killed.
  return code == kDiedBySignal ? -1 : code;
}

bool PtySession::SettingsRestored() const {
  // Compares the four flag words and the control characters; line speeds are left out.
  const termios now = Settings();
  return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag && now.c_cflag == before_.c_cflag &&
         now.c_lflag == before_.c_lflag && std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
}

}  // namespace calc16_test
