/*
 * Creates a Screen on the heap, with nullptr instead of an exception.
 */
#include "console/screen_memory.h"

#include <new>

namespace console {

Screen* AllocateScreen() { return new (std::nothrow) Screen; }

}  // namespace console
