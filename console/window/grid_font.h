#pragma once

#include <QFont>

namespace console {

/// The grid's font: `system_fixed`, the desktop's fixed font, when it is
/// fixed-pitch; else a monospace font of the same size, as a theme may name
/// a proportional font there and the grid needs cells of one width.
QFont GridFont(const QFont& system_fixed);

/// `font` `steps` points larger (negative: smaller), from 5 to 72 points,
/// whether it was sized in points or in pixels.
QFont ZoomedFont(const QFont& font, int steps);

}  // namespace console
