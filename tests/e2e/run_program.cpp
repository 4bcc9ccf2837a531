/*
 * Runs calc16 as a child process and collects what it writes, its exit code or signal, and its
 * peak memory. RunCalc16, RunCalc16Without and RunCalc16FromFile go through Run, which starts the
 * child with Spawn, feeds its input and reads both outputs in one poll loop, and reaps it once
 * both outputs have closed. StartCalc16OnPipes returns right after the start and leaves the
 * process and the two pipe ends to its caller.
 */
#include "tests/e2e/run_program.h"

#include "tests/e2e/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace calc16_test {

namespace {

// `input_file` is the child's standard input when it is not -1; otherwise
// `input` is written to it through a pipe. The standard file `closed` (0, 1
// or 2), if any, is left closed instead.
ProgramRun Run(std::string_view input, int input_file, int closed = -1,
               const std::vector<std::string>& arguments = {}) {
  int in[2], out[2], err[2];
  // Close-on-exec matters for in[1] above all: a copy left open in the child would keep it from
  // ever reading the end of its own input.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe");
  // When the child ends before it has read its input, write() then fails and the feeding stops,
  // where the signal would kill the test.
  std::signal(SIGPIPE, SIG_IGN);
  const StandardFiles files{closed == 0       ? kClosed
                            : input_file >= 0 ? input_file
                                              : in[0],
                            closed == 1 ? kClosed : out[1], closed == 2 ? kClosed : err[1]};
  std::vector<std::string> argv{CALC16_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid = Spawn(argv, files);
  // If these copies stayed open here, the reads below would never reach end of file after the
  // child ended.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  ProgramRun run;
  std::size_t sent = 0;
  int to_child = in[1];
  if (input.empty() || closed == 0) close(to_child), to_child = -1;
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_outputs = 2;
  while (open_outputs > 0) {
    // poll() skips a negative descriptor, so an input already closed is no longer watched.
    fds[2].fd = to_child;
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll");
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up sets revents too: read() then gives what is left, and at last 0, which closes
      // the pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[65536];
      const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_outputs;
      } else {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
        if (sinks[i]->size() > kMostOutput) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
          throw std::runtime_error("calc16 ran away: more than 256 MiB of output");
        }
      }
    }
    if (to_child >= 0 && fds[2].revents != 0) {
      const ssize_t put = write(to_child, input.data() + sent, input.size() - sent);
      if (put > 0) sent += static_cast<std::size_t>(put);
      if (put < 0 || sent == input.size()) close(to_child), to_child = -1;
    }
  }
  if (to_child >= 0) close(to_child);

  int status = 0;
  rusage usage = {};
  // wait4() reports the usage of this child alone, not of all children reaped so far.
  wait4(pid, &status, 0, &usage);
  run.max_rss_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace

ProgramRun RunCalc16(std::string_view input, const std::vector<std::string>& arguments) {
  return Run(input, -1, -1, arguments);
}

ProgramRun RunCalc16Without(int closed, std::string_view input) { return Run(input, -1, closed); }

PipedCalc16 StartCalc16OnPipes() {
  int to_child[2], from_child[2];
  if (pipe2(to_child, O_CLOEXEC) || pipe2(from_child, O_CLOEXEC)) throw std::runtime_error("pipe");
  const pid_t pid = Spawn({CALC16_PATH}, {to_child[0], from_child[1]});
  close(to_child[0]);
  close(from_child[1]);
  return {pid, to_child[1], from_child[0]};
}

ProgramRun RunCalc16FromFile(const char* path) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) throw std::runtime_error(std::string("cannot open ") + path);
  ProgramRun run = Run({}, file);
  close(file);
  return run;
}

}  // namespace calc16_test
