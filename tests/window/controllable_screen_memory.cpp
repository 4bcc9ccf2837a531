// A screen allocation the window tests can make fail.
#include "console/screen_memory.h"
#include "tests/window/controllable_screen_memory.h"

#include <new>

namespace calc16_test {
bool screen_memory_fails = false;
}

namespace console {

Screen* AllocateScreen() {
  return calc16_test::screen_memory_fails ? nullptr : new (std::nothrow) Screen;
}

}  // namespace console
