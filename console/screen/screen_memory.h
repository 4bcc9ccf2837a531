#pragma once

namespace console {

/// Takes the memory for a console window's screen, from the C library, so
/// that the program needs nothing of the C++ runtime's allocation and its
/// exception support, whose start-up work every start would pay; nullptr
/// when there is none. It lives in a file of its own so a test build can
/// make it fail. The screen session makes the screen in it and gives it back.
void* ScreenMemory();

}  // namespace console
