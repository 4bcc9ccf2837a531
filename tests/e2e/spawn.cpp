#include "tests/e2e/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace calc16_test {

pid_t Spawn(const std::vector<std::string>& argv, StandardFiles files) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid != 0) return pid;
  const int sources[3] = {files.input, files.output, files.error};
  for (int fd = 0; fd < 3; ++fd) {
    if (sources[fd] == fd) {
      fcntl(fd, F_SETFD, 0);  // ours may close on exec
    } else if (sources[fd] >= 0) {
      dup2(sources[fd], fd);
    }
  }
  for (int fd = 0; fd < 3; ++fd) {
    if (sources[fd] == kClosed) close(fd);
  }
  execvp(args[0], args.data());
  _exit(127);
}

// The kernel shows the system call a process waits in: for poll, the
// address of its descriptors first, whose events the process's memory holds.
bool WaitsToWrite(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream syscall(proc + "/syscall");
  long call = -1;
  unsigned long fds = 0;
  if (!(syscall >> call >> std::hex >> fds)) return false;
  if (call == SYS_write) return true;
  if (call != SYS_poll) return false;
  std::ifstream memory(proc + "/mem", std::ios::binary);
  pollfd first = {};
  memory.seekg(static_cast<std::streamoff>(fds));
  return memory.read(reinterpret_cast<char*>(&first), sizeof first) && (first.events & POLLOUT) != 0;
}

long PollLimit(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  unsigned long fds = 0, count = 0, limit = 0;
  if (!(syscall >> call >> std::hex >> fds >> count >> limit) || call != SYS_poll) return -2;
  return static_cast<long>(static_cast<int>(limit));
}

}  // namespace calc16_test
