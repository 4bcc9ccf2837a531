#include "tests/scripted_console.h"

#include <algorithm>
#include <stdexcept>

#include "calculator/program.h"
#include "channel/text_channel.h"
#include "runtime/exit_procedures.h"

namespace calc16_test {

int ScriptedConsole::ReadBuf(console::Char* buffer, int size) {
  ++reads;
  if (next_ == lines_.size()) {
    // A dialogue that keeps reading past its script would never end.
    if (reads > static_cast<int>(lines_.size()) + 16) throw std::logic_error("script ran out");
    return 0;
  }
  const std::string& line = lines_[next_++];
  const int count = std::min(static_cast<int>(line.size()), size - 2);
  std::copy_n(line.begin(), count, buffer);
  buffer[count] = '\r';
  buffer[count + 1] = '\n';
  screen.append(line, 0, static_cast<std::size_t>(count)).append("\r\n");
  return count + 2;
}

void ScriptedConsole::WriteBuf(const console::Char* chars, int count) {
  writes.push_back(count);
  screen.append(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(count));
}

Ending RunWithLines(std::vector<std::string> lines) {
  // A run that ended by throwing leaves the previous run's state behind.
  runtime::EXITPROC = nullptr;
  channel::INOUTRES = 0;
  ScriptedConsole console(std::move(lines));
  try {
    calculator::RunProgram(console);
  } catch (const ProcessEnded& ended) {
    return {ended.code, console.screen, console.box, console.inactive};
  }
}

}  // namespace calc16_test
