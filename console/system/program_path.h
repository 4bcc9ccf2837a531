#pragma once

namespace console {

/// The running program file's full path, cut to fit `size` with its ending
/// zero.
void ProgramPath(char* path, int size);

}  // namespace console
