/*
 * Feeds one line editor from two queues, the type-ahead and the paste, as well as from live keys.
 * Edit is the single way into the line, and its Enter sets line_ended_, which halts both queues so
 * that the remainder waits for the next BeginLine. A paste is gathered in arriving_ and joins
 * paste_ only when EndPaste accepts it.
 */
#include "console/screen/keyboard_line.h"

#include "console/screen/keys.h"

namespace console {

void KeyboardLine::BeginLine(Char* buffer, int size) {
  line_ = LineEditor(buffer, size - 2);
  reading_ = true;
  line_ended_ = false;
  while (!line_ended_ && !type_ahead_.empty()) Edit(type_ahead_.Pop());
  // Pasted text comes after the keys typed ahead, and only if those did not already end the line.
  FeedPaste();
}

int KeyboardLine::FinishLine() {
  reading_ = false;
  return line_.Finish();
}

KeyboardLine::Action KeyboardLine::Key(int key) {
  if (session_.inactive()) {  // typed keys have no visible effect
    DropPaste();
    return Action::kNone;
  }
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
  arriving_.Release();
  paste_refused_ = false;
  line_ends_.Forget();
}

void KeyboardLine::PasteKey(int key) {
  // Asked before the refusal is looked at, so the line-end tracking sees each key of the paste.
  const bool second_of_pair = line_ends_.PassOver(key);
  if (second_of_pair || paste_refused_) return;
  if (key == kLineFeedKey) key = kEnterKey;
  if ((key < kBlank && key != kEnterKey) || key > 255) return;
  // One bound for all that waits: what is left of earlier pastes counts.
  if (paste_.size() - pasted_ + arriving_.size() >= kPasteLimit || !arriving_.Append(static_cast<Char>(key))) {
    // With 1048570 characters still waiting, a paste may add 6; a seventh refuses it and frees
    // what had arrived.
    paste_refused_ = true;
    arriving_.Release();
  }
}

bool KeyboardLine::EndPaste() {
  if (paste_refused_) return false;
  // Inactive, a paste does nothing; else it waits behind what is left of
  // an earlier one.
  bool taken = true;
  if (session_.inactive()) {
    DropPaste();
  } else {
    // The part already fed goes first, so pasted_ can restart at 0 and still index the next unread
    // character.
    paste_.DropFront(pasted_);
    pasted_ = 0;
    taken = paste_.Append(arriving_);
  }
  arriving_.Release();  // refused, or inactive
  // A read already waiting for input gets the paste now; otherwise the next BeginLine feeds it.
  if (reading_) FeedPaste();
  return taken;
}

void KeyboardLine::FeedPaste() {
  while (!line_ended_ && pasted_ < paste_.size()) Edit(paste_[pasted_++]);
  if (pasted_ == paste_.size() && pasted_ != 0) DropPaste();
}

void KeyboardLine::DropPaste() {
  paste_.Release();
  pasted_ = 0;
}

}  // namespace console
