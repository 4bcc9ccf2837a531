/*
 * Sends a buffer in as many writes as it takes, with WaitWritable before each, so EAGAIN leads
 * back to a wait.
 */
#include "console/system/write_all.h"

#include <unistd.h>
#include <cerrno>

#include "console/system/signal_watch.h"

namespace console {

bool WriteAll(int fd, const void* data, int size, InputWhileWaiting* input) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    if (!WaitWritable(fd, input)) return false;
    const ssize_t written = write(fd, next, static_cast<size_t>(size));
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    // If write takes 4 of 10 bytes, the next pass sends the other 6.
    next += written;
    size -= static_cast<int>(written);
  }
  return true;
}

}  // namespace console
