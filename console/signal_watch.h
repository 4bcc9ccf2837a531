#pragma once

namespace console {

/// Turns SIGINT, SIGHUP and SIGTERM into a flag and a wake-up of WaitReady,
/// and ignores SIGPIPE so that a closed output shows as a failed write.
/// False when the handlers cannot be installed.
bool WatchSignals();

/// The last of the watched signals that arrived, or 0.
int PendingSignal();

/// Waits until `fd` is ready for `events` (poll flags) or a watched signal
/// arrives. True when the descriptor is ready (or has failed: the caller's
/// read or write then reports it), false when a signal is pending.
bool WaitReady(int fd, short events);

}  // namespace console
