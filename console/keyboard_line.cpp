/*
 * Builds one input line from single keys. BeginLine points the editor at the caller's buffer and
 * replays keys typed ahead, Key edits the line or queues for a later one, and FinishLine closes it
 * with its count. The screen must exist before a line begins, because edits are echoed to it.
 */
#include "console/keyboard_line.h"

#include "console/keys.h"
#include "console/screen_memory.h"
#include "runtime/stop_program.h"

namespace console {

namespace {

// The console's own place for its failures.
constexpr runtime::Place kScreenAllocation{runtime::kConsoleSegment, 0x0012};

}  // namespace

bool KeyboardLine::CreateScreen() {
  if (screen_ != nullptr) return false;
  screen_ = AllocateScreen();
  if (screen_ == nullptr) runtime::StopProgram(runtime::kNoScreenMemory, kScreenAllocation);
  return true;
}

void KeyboardLine::BeginLine(Char* buffer, int size) {
  // Two places are kept back for CR LF: a size of 128 leaves 126 for typing.
  line_ = LineEditor(buffer, size - 2);
  reading_ = true;
  line_ended_ = false;
  while (!line_ended_ && !type_ahead_.empty()) Edit(type_ahead_.Pop());
}

int KeyboardLine::FinishLine() {
  reading_ = false;
  return line_.Finish();
}

KeyboardLine::Action KeyboardLine::Key(int key) {
  if (!check_break_) return Action::kNone;  // inactive: typed keys have no visible effect
  // Tested before the queue, so a break works even while no line is being read.
  if (key == kBreakKey) return Action::kBreak;
  if (reading_ && !line_ended_) {
    Edit(key);
  } else {
    type_ahead_.Push(key);
  }
  return Action::kNone;
}

void KeyboardLine::Edit(int key) {
  if (key == kEnterKey) {
    line_ended_ = true;
    echo_.LineEnded(*screen_);
    return;
  }
  switch (line_.Feed(static_cast<Char>(key))) {
    case LineEditor::Effect::kAppended: echo_.Typed(*screen_, line_.last()); break;
    case LineEditor::Effect::kErased: echo_.Erased(*screen_); break;
    case LineEditor::Effect::kNone: break;
  }
}

void KeyboardLine::Break() { runtime::StopProgram(runtime::kBreak, runtime::kNoPlace); }

void KeyboardLine::Close() {
  delete screen_;
  // Cleared before the stop, which would otherwise leave a pointer to a deleted screen.
  screen_ = nullptr;
  Break();
}

}  // namespace console
