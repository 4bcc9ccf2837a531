#pragma once

#include "console/line_editor.h"
#include "console/screen.h"
#include "console/terminal/terminal_output.h"

namespace console {

/// Hands one typed key to the line being read and echoes what it did.
/// True when the key was Enter, which ends the line.
bool EchoKey(int key, LineEditor& line, Screen& screen, TerminalOutput& output);

}  // namespace console
