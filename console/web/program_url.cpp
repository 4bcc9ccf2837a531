// In a web page the program file is the script the page loaded, with the
// WebAssembly module inside it: its full URL is the title.
#include <emscripten.h>

#include "console/web/program_url.h"

namespace console {

namespace {

// The page's script, which the formatter would take for C++.
// clang-format off
EM_JS(void, PageProgramUrl, (char* out, int size), {
  stringToUTF8(Module.calc16.programUrl().slice(0, size - 1), out, size);
});
// clang-format on

}  // namespace

void ProgramUrl(char* url, int size) { PageProgramUrl(url, size); }

}  // namespace console
