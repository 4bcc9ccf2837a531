#pragma once

#include "console/console.h"

namespace console {

/// Task start-up in a web page: the page's console, ready for the dialogue.
Console& StartWebTask();

}  // namespace console
