/*
 * Splits keys between paste and console by one flag that the markers switch.
 */
#include "console/terminal/paste_router.h"

#include "console/screen/keys.h"

namespace console {

PasteRouter::Route PasteRouter::Take(int key, KeyboardLine& line) {
  if (key == kPasteBeginKey) {
    if (!pasting_) line.BeginPaste();
    pasting_ = true;
    return Route::kPasted;
  }
  if (key == kPasteEndKey) return End(line);
  if (!pasting_) return Route::kTyped;
  line.PasteKey(key);
  return Route::kPasted;
}

PasteRouter::Route PasteRouter::End(KeyboardLine& line) {
  // A stray end marker is swallowed here, so it never counts as a typed key.
  if (!pasting_) return Route::kPasted;
  pasting_ = false;
  return line.EndPaste() ? Route::kPasted : Route::kRefused;
}

}  // namespace console
