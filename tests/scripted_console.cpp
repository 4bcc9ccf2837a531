/*
 * Plays the user and the screen for in-process runs: reads are served from a script, and both echo
 * and output go into one transcript. Reads and writes share a counter that decides where an I/O
 * error is left pending. RunWithLines drives the program until EndProcess throws, then returns the
 * code with what the console collected.
 */
#include "tests/scripted_console.h"

#include <algorithm>
#include <stdexcept>

#include "calculator/program.h"
#include "channel/text_channel.h"
#include "tests/run_state.h"
#include "tests/typed_lines.h"

namespace calc16_test {

// The first call counts as 1, so -1 never matches, and a match sets the code on that one call
// only.
void ScriptedConsole::Called(std::uint16_t code) {
  if (++calls_ == io_error_at) channel::INOUTRES = code;
}

int ScriptedConsole::ReadBuf(console::Char* buffer, int size) {
  Called(100);
  // Empty refills count too: with two lines, the 19th read is the first to throw.
  ++reads;
  if (next_ == lines_.size()) {
    // A dialogue that keeps reading past its script would never end.
    if (reads > static_cast<int>(lines_.size()) + 16) throw std::logic_error("script ran out");
    return 0;
  }
  const std::string& line = lines_[next_++];
  int count = 0;
  if (as_is_) {
    count = static_cast<int>(std::min(line.size(), static_cast<std::size_t>(size)));
    std::copy(line.begin(), line.begin() + count, buffer);
  } else {
    count = HandOver(line, buffer, size);
  }
  screen.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
  return count;
}

void ScriptedConsole::WriteBuf(const console::ChannelBuffer& chars, int count) {
  Called(101);
  writes.push_back(count);
  screen.append(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(count));
}

Ending RunWithLines(std::vector<std::string> lines, int io_error_at) {
  // A run that ended by throwing leaves the previous run's state behind.
  ResetRunState();
  ScriptedConsole console(std::move(lines));
  console.io_error_at = io_error_at;
  try {
    calculator::RunProgram(console);
  } catch (const ProcessEnded& ended) {
    return {ended.code, console.screen, console.box, console.inactive};
  }
}

}  // namespace calc16_test
