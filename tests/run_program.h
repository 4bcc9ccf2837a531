#pragma once

#include <string>
#include <string_view>

namespace calc16_test {

/// What a run of the real calc16 printed and how it ended.
struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when killed by a signal
  int signal = 0;
};

/// Runs the built calc16 with `input` on a pipe as standard input.
ProgramRun RunCalc16(std::string_view input);

}  // namespace calc16_test
