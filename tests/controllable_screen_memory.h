#pragma once

namespace calc16_test {

/// While true, the console window finds no memory for its screen.
extern bool screen_memory_fails;

}  // namespace calc16_test
