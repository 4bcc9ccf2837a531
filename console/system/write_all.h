#pragma once

namespace console {

class InputWhileWaiting;

/// Writes all `size` bytes to `fd`, looping on partial writes and EINTR,
/// and passing `input`'s bytes to it while the output takes nothing. False
/// when the write fails, or when the output takes nothing for a while once
/// the console is to close (see WaitWritable).
bool WriteAll(int fd, const void* data, int size, InputWhileWaiting* input = nullptr);

}  // namespace console
