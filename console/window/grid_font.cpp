#include "console/window/grid_font.h"

#include <QFontInfo>
#include <QStringList>

namespace console {

QFont GridFont(const QFont& system_fixed) {
  if (QFontInfo(system_fixed).fixedPitch()) return system_fixed;
  QFont font = system_fixed;
  font.setStyleHint(QFont::Monospace);
  // Names the font configuration maps to a fixed-pitch font, then the one
  // the package depends on.
  for (const char* family : {"monospace", "DejaVu Sans Mono"}) {
    font.setFamilies({QString::fromLatin1(family)});
    if (QFontInfo(font).fixedPitch()) return font;
  }
  return font;
}

}  // namespace console
