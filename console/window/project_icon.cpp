#include "console/window/project_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// A resource built into a static library is registered by hand; the macro
// must stand outside any namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(window); }

namespace console {

QIcon ProjectIcon() {
  QIcon icon = QIcon::fromTheme(QStringLiteral("calc16"));
  if (!icon.isNull()) return icon;
  RegisterIconResource();
  // Drawn here from the built-in SVG, so no image plugin is needed.
  QSvgRenderer svg(QStringLiteral(":/calc16.svg"));
  for (const int size : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace console
