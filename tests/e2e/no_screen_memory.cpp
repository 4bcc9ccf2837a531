// A screen allocation that always fails, for the test build of calc16.
#include "console/screen/screen_memory.h"

namespace console {

void* ScreenMemory() { return nullptr; }

}  // namespace console
