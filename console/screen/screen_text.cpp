/*
 * Turns screen cells into Unicode unchecked: the caller keeps the run inside the row.
 */
#include "console/screen/screen_text.h"

#include "text/cp1252.h"

namespace console {

void RowUnicode(const Screen& screen, int row, int column, int count, char32_t* out) {
  for (int i = 0; i < count; ++i) out[i] = text::UnicodeOf(screen.cell(row, column + i));
}

}  // namespace console
