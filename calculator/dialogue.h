#pragma once

#include <cstdint>

namespace calculator {

/// Z for one operation in 16-bit two's complement: "+", "-", "*" wrap, "/"
/// truncates toward zero (y = 0 stops with run-time error 200), "S" and "s"
/// keep z, any other code gives 0.
std::int16_t Compute(std::uint8_t op, std::int16_t x, std::int16_t y, std::int16_t z);

/// Prompts, reads and shows results cycle after cycle until the stop
/// command; then ends the program in an orderly way. Never returns.
[[noreturn]] void RunDialogue();

}  // namespace calculator
