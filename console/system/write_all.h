#pragma once

namespace console {

/// Writes all `size` bytes to `fd`, looping on partial writes and EINTR.
/// False when the write fails, or when the output takes nothing for a
/// while once the console is to close (see WaitWritable).
bool WriteAll(int fd, const void* data, int size);

}  // namespace console
