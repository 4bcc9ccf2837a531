/*
 * Edits a typed line in place, key by key, and closes it with CR LF.
 */
#include "console/screen/line_editor.h"

#include "text/control_codes.h"

namespace console {

LineEditor::Effect LineEditor::Feed(Char key) {
  if (key == text::kBackspace) {
    if (size_ == 0) return Effect::kNone;
    --size_;
    return Effect::kErased;
  }
  // Backspace is handled above, so a full line can still be shortened.
  if (key < 32 || size_ == capacity_) return Effect::kNone;
  line_[size_++] = key;
  return Effect::kAppended;
}

int LineEditor::HandOver(Char* line, int size) {
  line[size] = text::kCarriageReturn;
  line[size + 1] = text::kLineFeed;
  return size + 2;
}

}  // namespace console
