/*
 * Hands out raw storage for one Screen; no constructor runs here.
 */
#include "console/screen/screen_memory.h"

#include <cstdlib>

#include "console/screen/screen.h"

namespace console {

void* ScreenMemory() { return std::malloc(sizeof(Screen)); }

}  // namespace console
