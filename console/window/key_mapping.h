#pragma once

class QKeyEvent;

namespace console {

/// What a key press means to the console: a code of the system character
/// set (control codes included; 3 is the break key), or kNoKey. Keys with a
/// meaning of their own are matched by key code, never by their text.
int KeyOf(const QKeyEvent& event);

}  // namespace console
