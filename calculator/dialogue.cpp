#include "calculator/dialogue.h"

#include "calculator/check_sites.h"
#include "channel/read.h"
#include "channel/write.h"
#include "runtime/checks.h"
#include "runtime/stop_program.h"

namespace calculator {

namespace {

// The dialogue's state that lives from one cycle to the next, static for
// the whole run. What a cycle reads (x, y and the operation) it keeps in
// locals: kept in statics as well, they would be stored and loaded again
// after the console's calls on the way to every result.
std::int16_t Z = 0;
bool STOP = false;

using channel::INPUT;
using channel::OUTPUT;
using runtime::CheckPendingError;

// Keeps the low 16 bits, read as signed (well defined since C++20).
std::int16_t Wrap(std::int32_t value) { return static_cast<std::int16_t>(value); }

std::int16_t EnterNumber(const char* prompt, runtime::Place prompt_site, runtime::Place range_site,
                         runtime::Place read_site) {
  channel::WriteText(OUTPUT, prompt, 0);
  channel::FlushOutput(OUTPUT);
  CheckPendingError(prompt_site);
  const std::int32_t value = channel::ReadNumber(INPUT);
  runtime::CheckRange(value, runtime::IntegerRange, range_site);
  channel::SkipLine(INPUT);
  CheckPendingError(read_site);
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t Compute(std::uint8_t op, std::int16_t x, std::int16_t y, std::int16_t z) {
  if (op == '/') {
    // Checked before dividing: the processor's divide fault is never met.
    // The 32-bit quotient of -32768 / -1 is 32768, which wraps like a product.
    if (y == 0) runtime::StopProgram(runtime::kDivisionByZero, site::kDivide);
    return Wrap(x / y);
  }
  // The other results are cheap: all are worked out and the operation's is
  // kept, as operations come in no order that a branch could learn. Any
  // other character gives 0.
  const auto kept = [](bool chosen, std::int32_t result) { return -static_cast<std::int32_t>(chosen) & result; };
  return Wrap(kept(op == '+', x + y) | kept(op == '-', x - y) | kept(op == '*', x * y) |
              kept(op == 'S' || op == 's', z));
}

void RunDialogue() {
  Z = 0;
  STOP = false;
  do {
    const std::int16_t x = EnterNumber(" x = ", site::kPromptX, site::kRangeX, site::kReadX);
    const std::int16_t y = EnterNumber(" y = ", site::kPromptY, site::kRangeY, site::kReadY);

    channel::WriteText(OUTPUT, " Operation: ", 0);
    channel::FlushOutput(OUTPUT);
    CheckPendingError(site::kPromptOperation);
    const std::uint8_t op = channel::ReadCharacter(INPUT);
    channel::SkipLine(INPUT);
    CheckPendingError(site::kReadOperation);

    STOP = op == 'S' || op == 's';
    Z = Compute(op, x, y, Z);

    channel::WriteText(OUTPUT, " Resultat = ", 0);
    channel::WriteNumber(OUTPUT, Z, 0);
    channel::EndLine(OUTPUT);
    CheckPendingError(site::kResultLine);
  } while (!STOP);
  runtime::StopProgram(0, runtime::kNoPlace);
}

}  // namespace calculator
