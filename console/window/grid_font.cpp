#include "console/window/grid_font.h"

#include <QFontInfo>
#include <QStringList>

#include <algorithm>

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

QFont ZoomedFont(const QFont& font, int steps) {
  constexpr double kSmallest = 5;
  constexpr double kLargest = 72;
  // In points as shown, whether the font was given in points or in pixels.
  const double now = QFontInfo(font).pointSizeF();
  QFont zoomed = font;
  zoomed.setPointSizeF(std::clamp(now + steps, kSmallest, kLargest));
  return zoomed;
}

}  // namespace console
