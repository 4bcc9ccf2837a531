/*
 * Reads the /proc/self/exe link into a local buffer and copies as much as fits to the caller.
 */
#include "console/system/program_path.h"

#include <unistd.h>
#include <climits>
#include <cstring>

namespace console {

void ProgramPath(char* path, int size) {
  char full[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", full, sizeof full - 1);
  // A failed readlink counts as zero bytes, so the path comes out empty.
  const size_t kept = length > 0 ? static_cast<size_t>(length) : 0;
  const size_t cut = kept < static_cast<size_t>(size - 1) ? kept : static_cast<size_t>(size - 1);
  std::memcpy(path, full, cut);
  path[cut] = '\0';
}

}  // namespace console
