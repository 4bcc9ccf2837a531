#pragma once

#include <QIcon>

namespace console {

/// The project's icon: the desktop theme's "calc16", or else the one built
/// into the program.
QIcon ProjectIcon();

}  // namespace console
