#pragma once

#include "console/screen/screen.h"

namespace console {

/// `count` cells of a screen row from `column`, as Unicode: the text that
/// the window and the page draw, select, copy and give screen readers.
void RowUnicode(const Screen& screen, int row, int column, int count, char32_t* out);

}  // namespace console
