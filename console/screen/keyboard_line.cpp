#include "console/screen/keyboard_line.h"

#include <cstdlib>
#include <new>

#include "console/screen/keys.h"
#include "console/screen/screen_memory.h"
#include "runtime/stop_program.h"

namespace console {

namespace {

// The console's own place for its failures.
constexpr runtime::Place kScreenAllocation{runtime::kConsoleSegment, 0x0012};

}  // namespace

bool KeyboardLine::CreateScreen() {
  if (screen_ != nullptr) return false;
  void* const memory = ScreenMemory();
  if (memory == nullptr) runtime::StopProgram(runtime::kNoScreenMemory, kScreenAllocation);
  screen_ = new (memory) Screen;
  return true;
}

void KeyboardLine::DestroyScreen() noexcept {
  if (screen_ == nullptr) return;
  screen_->~Screen();
  std::free(screen_);
  screen_ = nullptr;
}

void KeyboardLine::BeginLine(Char* buffer, int size) {
  line_ = LineEditor(buffer, size - 2);
  reading_ = true;
  line_ended_ = false;
  while (!line_ended_ && !type_ahead_.empty()) Edit(type_ahead_.Pop());
  FeedPaste();
}

int KeyboardLine::FinishLine() {
  reading_ = false;
  return line_.Finish();
}

KeyboardLine::Action KeyboardLine::Key(int key) {
  if (!check_break_) return Action::kNone;  // inactive: typed keys have no visible effect
  if (key == kBreakKey) return Action::kBreak;
  if (reading_ && !line_ended_) {
    Edit(key);
  } else if (!type_ahead_.Push(key)) {
    return Action::kNoRoom;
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

void KeyboardLine::BeginPaste() {
  arriving_.Release();
  paste_refused_ = false;
  after_carriage_return_ = false;
}

void KeyboardLine::PasteKey(int key) {
  const bool line_feed_of_pair = after_carriage_return_ && key == kLineFeedKey;
  after_carriage_return_ = key == kEnterKey;
  if (line_feed_of_pair || paste_refused_) return;
  if (key == kLineFeedKey) key = kEnterKey;
  if ((key < kBlank && key != kEnterKey) || key > 255) return;
  // One bound for all that waits: what is left of earlier pastes counts.
  if (paste_.size() - pasted_ + arriving_.size() >= kPasteLimit || !arriving_.Append(static_cast<Char>(key))) {
    paste_refused_ = true;
    arriving_.Release();
  }
}

bool KeyboardLine::EndPaste() {
  if (paste_refused_) return false;
  // Inactive, a paste does nothing; else it waits behind what is left of
  // an earlier one.
  bool taken = true;
  if (check_break_) {
    paste_.DropFront(pasted_);
    pasted_ = 0;
    taken = paste_.Append(arriving_);
  }
  arriving_.Release();  // refused, or inactive
  if (reading_) FeedPaste();
  return taken;
}

void KeyboardLine::FeedPaste() {
  while (!line_ended_ && pasted_ < paste_.size()) Edit(paste_[pasted_++]);
  if (pasted_ == paste_.size() && pasted_ != 0) {
    paste_.Release();
    pasted_ = 0;
  }
}

void KeyboardLine::MakeInactive() {
  check_break_ = false;
  paste_.Release();
  pasted_ = 0;
}

void KeyboardLine::Break() { runtime::StopProgram(runtime::kBreak, runtime::kNoPlace); }

void KeyboardLine::Close() {
  DestroyScreen();
  Break();
}

}  // namespace console
