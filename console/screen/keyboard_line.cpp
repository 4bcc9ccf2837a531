#include "console/screen/keyboard_line.h"

#include "console/screen/keys.h"

namespace console {

void KeyboardLine::BeginLine(Char* buffer, int size) {
  line_ = LineEditor(buffer, size - 2);
  reading_ = true;
  line_ended_ = false;
  while (!line_ended_ && !type_ahead_.empty()) Edit(type_ahead_.Pop());
  FeedQueue();
}

int KeyboardLine::FinishLine() {
  reading_ = false;
  return line_.Finish();
}

KeyboardLine::Action KeyboardLine::Key(int key) {
  if (session_.inactive()) {  // typed keys have no visible effect
    DropQueue();
    return Action::kNone;
  }
  if (key == kBreakKey) return Action::kBreak;
  if (pasting_) return Hold(typed_while_arriving_, key);
  // A line being read has taken all that waited.
  if (reading_ && !line_ended_) {
    Edit(key);
    return Action::kNone;
  }
  if (!Queued() && type_ahead_.Push(key)) return Action::kNone;
  return Hold(queue_, key);
}

KeyboardLine::Action KeyboardLine::Hold(PasteBuffer& behind, int key) {
  if (TypeAhead::Ignored(key)) return Action::kNone;
  if (Waiting() >= kQueueLimit || !behind.Append(static_cast<Char>(key))) return Action::kNoRoom;
  return Action::kNone;
}

void KeyboardLine::Edit(int key) {
  if (key == kEnterKey) {
    line_ended_ = true;
    echo_.LineEnded(*session_.screen());
    return;
  }
  switch (line_.Feed(static_cast<Char>(key))) {
    case LineEditor::Effect::kAppended:
      echo_.Typed(*session_.screen(), line_.last());
      break;
    case LineEditor::Effect::kErased:
      echo_.Erased(*session_.screen());
      break;
    case LineEditor::Effect::kNone:
      break;
  }
}

void KeyboardLine::BeginPaste() {
  pasting_ = true;
  arriving_.Release();
  paste_refused_ = false;
  line_ends_.Forget();
}

bool KeyboardLine::PasteKey(int key) {
  const bool second_of_pair = line_ends_.PassOver(key);
  if (paste_refused_) return false;
  if (second_of_pair) return true;
  if (key == kLineFeedKey) key = kEnterKey;
  if (key < text::kBlank && key != kEnterKey) return true;
  // One bound for all that waits.
  if (Waiting() >= kQueueLimit || !arriving_.Append(static_cast<Char>(key))) RefusePaste();
  return !paste_refused_;
}

void KeyboardLine::RefusePaste() {
  paste_refused_ = true;
  arriving_.Release();
}

bool KeyboardLine::EndPaste() {
  pasting_ = false;
  // The paste waits behind all that waits, and what was typed meanwhile
  // behind it; inactive, a paste does nothing, and what waited goes.
  queue_.DropFront(fed_);
  fed_ = 0;
  bool taken = !paste_refused_ && queue_.Append(arriving_);
  taken = queue_.Append(typed_while_arriving_) && taken;
  if (session_.inactive()) DropQueue();
  if (reading_) FeedQueue();
  return taken;
}

KeyboardLine::Route KeyboardLine::RouteMarked(int key) {
  if (key == kPasteBeginKey) {
    if (!pasting_) BeginPaste();
    return Route::kPasted;
  }
  if (key == kPasteEndKey) {
    if (!pasting_) return Route::kPasted;
    return EndPaste() ? Route::kPasted : Route::kRefused;
  }
  if (!pasting_) return Route::kTyped;
  PasteKey(key);
  return Route::kPasted;
}

// The type-ahead is empty whenever the queue is fed: what is typed while
// the queue holds keys goes behind them.
void KeyboardLine::FeedQueue() {
  while (!line_ended_ && fed_ < queue_.size()) Edit(queue_[fed_++]);
  if (fed_ == queue_.size() && fed_ != 0) DropQueue();
}

void KeyboardLine::DropQueue() {
  queue_.Release();
  fed_ = 0;
}

}  // namespace console
