#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace calc16_test {

/// How long a wait for a state may take before the test fails: only a
/// fault takes that long, however loaded the machine.
inline constexpr int kPatienceMs = 30000;

/// More output than any test's program writes: one that writes more has
/// run away, and the test stops it rather than keep it all in memory.
inline constexpr std::size_t kMostOutput = std::size_t{256} << 20;

/// A standard file of a spawned program: a descriptor of ours, or one of these.
inline constexpr int kClosed = -1;   // the program starts without it
inline constexpr int kInherit = -2;  // the program gets ours

struct StandardFiles {
  int input = kInherit;
  int output = kInherit;
  int error = kInherit;
};

/// In a child just forked by `parent`: it is killed when the thread that
/// forked it ends, so a test that fails or is stopped leaves nothing running.
void DieWithParent(pid_t parent);

/// In a child just forked: every signal's action the default and none
/// blocked, as in a session a person starts. A test run started in the
/// background of a script ignores SIGINT and SIGQUIT, and its programs
/// would inherit that.
void DefaultSignals();

/// Kills every process of session `session`: a shell's jobs too, which
/// are in process groups of their own.
void KillSession(pid_t session);

/// Starts `argv` (found on PATH when it has no slash) with `files` as its
/// standard input, output and error; it dies with the test. Throws when it
/// cannot fork.
pid_t Spawn(const std::vector<std::string>& argv, StandardFiles files);

/// Whether process `pid` waits for a descriptor to take output: in a write,
/// or in poll.
bool WaitsToWrite(pid_t pid);

/// The time limit of the poll that process `pid` waits in; -2 when it
/// waits in none.
long PollLimit(pid_t pid);

/// Whether a signal waits to be taken by process `pid`.
bool SignalPending(pid_t pid);

/// The most resident memory process `pid` has had, in KiB; -1 when unknown.
long PeakResidentKib(pid_t pid);

/// Waits for our child `pid` to end: its wait status, or -1 after `ms`,
/// when it is killed.
int WaitExit(pid_t pid, int ms = kPatienceMs);

}  // namespace calc16_test
