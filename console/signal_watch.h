#pragma once

namespace console {

/// Turns SIGINT, SIGHUP and SIGTERM into flags and a wake-up of WaitReady,
/// and ignores SIGPIPE so that a closed output shows as a failed write.
/// False when the handlers cannot be installed.
bool WatchSignals();

/// SIGHUP or SIGTERM came: the console is to close. It stays set.
bool CloseRequested();

/// SIGINT came and has not been cleared.
bool Interrupted();
void ClearInterrupt();

enum class Ready { kYes, kSignal, kTimeout };

/// Waits until `fd` is ready for `events` (poll flags), a watched signal is
/// pending, or `timeout_ms` passes (-1: no limit). kYes also when the
/// descriptor has failed: the caller's read or write then reports it.
Ready WaitReady(int fd, short events, int timeout_ms = -1);

}  // namespace console
