// A screen allocation the tests can make fail.
#include "tests/controllable_screen_memory.h"
#include "console/screen/screen_memory.h"

#include <cstdlib>

#include "console/screen/screen.h"

namespace calc16_test {
bool screen_memory_fails = false;
}

namespace console {

void* ScreenMemory() { return calc16_test::screen_memory_fails ? nullptr : std::malloc(sizeof(Screen)); }

}  // namespace console
