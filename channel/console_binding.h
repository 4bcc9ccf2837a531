#pragma once

#include "channel/text_channel.h"
#include "console/console.h"

namespace channel {

/// Opens INPUT for reading from the console: each refill is one typed line.
void BindInput(console::Console& console);

/// Opens OUTPUT for writing to the console: each drain shows what is held.
void BindOutput(console::Console& console);

}  // namespace channel
