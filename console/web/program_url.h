#pragma once

namespace console {

/// The page's program file: the script it loaded, with the WebAssembly
/// module inside it. Its full URL, cut to fit `size` with its ending zero.
void ProgramUrl(char* url, int size);

}  // namespace console
