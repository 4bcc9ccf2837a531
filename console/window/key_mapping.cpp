#include "console/window/key_mapping.h"

#include <QKeyEvent>

#include "console/screen/keys.h"
#include "text/cp1252.h"

namespace console {

namespace {

// X11 delivers Ctrl+Break with no Qt key code of its own: its key symbol.
constexpr quint32 kX11Break = 0xFF6B;

}  // namespace

int KeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Cancel || event.nativeVirtualKey() == kX11Break) return kBreakKey;
  switch (key) {
    case Qt::Key_Backspace:
      return kBackspaceKey;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnterKey;
    case Qt::Key_Escape:
      return kEscapeKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return kTabKey;
    default:
      break;
  }
  // Ctrl with a letter is that letter's control code: Ctrl+C is 3.
  if ((event.modifiers() & Qt::ControlModifier) != 0 && key >= Qt::Key_A && key <= Qt::Key_Z) {
    return key - Qt::Key_A + 1;
  }
  const QString text = event.text();
  if (text.size() != 1) return kNoKey;  // none, or outside the basic plane
  const int code = text::CodeOf(text.at(0).unicode());
  return code >= 0 ? code : kNoKey;
}

}  // namespace console
