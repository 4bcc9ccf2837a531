#pragma once

#include <QFont>

namespace console {

/// The grid's font: `system_fixed`, the desktop's fixed font, when it is
/// fixed-pitch; else a monospace font of the same size, as a theme may name
/// a proportional font there and the grid needs cells of one width.
QFont GridFont(const QFont& system_fixed);

}  // namespace console
