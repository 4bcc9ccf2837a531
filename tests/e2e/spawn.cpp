/*
 * Starts child processes tied to the test's life, ends them, and reads from /proc what a running
 * process is doing. In the child, Spawn calls DieWithParent and DefaultSignals and puts the
 * standard files in place before the exec. WaitsToWrite and PollLimit interpret the system call
 * that WaitingIn finds, while SignalPending and PeakResidentKib scan the process's status file.
 * Those answers are snapshots with no state kept between calls, so a caller waiting for a state
 * has to ask again.
 */
#include "tests/e2e/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace calc16_test {

void DieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // it ended before the wish was made
}

void DefaultSignals() {
  // The calls for SIGKILL and SIGSTOP fail, as their actions cannot be changed; the results are
  // ignored.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) signal(signal_number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

pid_t Spawn(const std::vector<std::string>& argv, StandardFiles files) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // Taken before the fork, because getppid() in the child changes once the parent has ended.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid != 0) return pid;
  DieWithParent(parent);
  DefaultSignals();
  const int sources[3] = {files.input, files.output, files.error};
  for (int fd = 0; fd < 3; ++fd) {
    if (sources[fd] == fd) {
      fcntl(fd, F_SETFD, 0);  // ours may close on exec
    } else if (sources[fd] >= 0) {
      dup2(sources[fd], fd);
    }
  }
  // Closing waits until the copies are made: with input kClosed and output given as descriptor 0,
  // closing 0 first would leave nothing to copy to 1.
  for (int fd = 0; fd < 3; ++fd) {
    if (sources[fd] == kClosed) close(fd);
  }
  execvp(args[0], args.data());
  _exit(127);
}

void KillSession(pid_t session) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos) continue;
    // The command name may itself hold spaces and parentheses, so the fields start after the last
    // ") ": "12 (a) b) S 1 12 12" leaves state S, parent 1, group 12, session 12.
    std::istringstream fields(line.substr(line.rfind(") ") + 2));
    std::string state;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t its_session = 0;
    if (fields >> state >> parent >> group >> its_session && its_session == session) {
      kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
    }
  }
}

namespace {

// The system call a process waits in and its first arguments, as the
// kernel shows them; a call of -1 when it shows none.
struct Waiting {
  long call = -1;
  unsigned long arguments[3] = {};
};

Waiting WaitingIn(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  Waiting waiting;
  if (!(syscall >> waiting.call >> std::hex >> waiting.arguments[0] >> waiting.arguments[1] >> waiting.arguments[2])) {
    // A failed extraction can leave 0 in the call, which is a real call number on x86-64.
    waiting.call = -1;
  }
  return waiting;
}

}  // namespace

// For poll, the first argument is the address of its descriptors, whose
// events the process's memory holds.
bool WaitsToWrite(pid_t pid) {
  const Waiting waiting = WaitingIn(pid);
  if (waiting.call == SYS_write) return true;
  if (waiting.call != SYS_poll) return false;
  std::ifstream memory("/proc/" + std::to_string(pid) + "/mem", std::ios::binary);
  pollfd first = {};
  memory.seekg(static_cast<std::streamoff>(waiting.arguments[0]));
  return memory.read(reinterpret_cast<char*>(&first), sizeof first) && (first.events & POLLOUT) != 0;
}

long PollLimit(pid_t pid) {
  const Waiting waiting = WaitingIn(pid);
  // The limit is an int shown as an unsigned register: 0xffffffff becomes -1, no limit, which
  // stays distinct from the -2 for no poll.
  return waiting.call == SYS_poll ? static_cast<long>(static_cast<int>(waiting.arguments[2])) : -2;
}

bool SignalPending(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // SigPnd is the thread's own mask and ShdPnd the whole process's, in hex after the 7-character
    // label; a digit other than 0 means a pending signal, as 2 does for SIGINT.
    if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
        line.find_first_not_of("0\t ", 7) != std::string::npos) {
      return true;
    }
  }
  return false;
}

long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

int WaitExit(pid_t pid, int ms) {
  int status = 0;
  // The time is counted in sleeps of 10 ms: with an ms of 30 the child is checked at 0, 10, 20 and
  // 30 before it is killed.
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 10) {
    if (waited >= ms) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(10000);
  }
  return status;
}

}  // namespace calc16_test
