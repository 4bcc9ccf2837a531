#include "tests/e2e/spawn.h"

#include <fcntl.h>
#include <unistd.h>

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

}  // namespace calc16_test
