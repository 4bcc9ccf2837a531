// In a web page the program file is the script the page loaded, with the
// WebAssembly module inside it: its full URL is the title.
#include <emscripten.h>

#include "console/system/program_path.h"

namespace console {

namespace {

// The page's script, which the formatter would take for C++.
// clang-format off
EM_JS(void, ProgramUrl, (char* out, int size), {
  stringToUTF8(Module.calc16.programUrl().slice(0, size - 1), out, size);
});
// clang-format on

}  // namespace

void ProgramPath(char (&path)[kTitleLength + 1]) { ProgramUrl(path, sizeof path); }

}  // namespace console
