#pragma once

namespace console {

/// Writes all `size` bytes to `fd`, looping on partial writes and EINTR.
/// False when the write fails or a watched signal arrives first.
bool WriteAll(int fd, const void* data, int size);

}  // namespace console
