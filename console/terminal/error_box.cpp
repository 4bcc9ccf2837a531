#include "console/terminal/error_box.h"

#include <algorithm>
#include <cstring>

namespace console {

namespace {

// The escape sequences take no columns on the screen, so the visible width is kept apart from the
// string's length.
constexpr const char* kStopSign = "\x1b[1;97;41m STOP \x1b[0m";
constexpr int kStopSignWidth = 6;
constexpr const char* kButton = "\x1b[7m[  OK  ]\x1b[0m";
constexpr int kButtonWidth = 8;
constexpr const char* kCaption = " Error ";
constexpr int kCaptionWidth = 7;
// Rows of report text; a report is one short sentence.
constexpr int kMaxRows = 8;

struct Frame {
  const char* top_left;
  const char* top_right;
  const char* bottom_left;
  const char* bottom_right;
  const char* horizontal;
  const char* vertical;
};

constexpr Frame kLines{"\u250c", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502"};
constexpr Frame kAscii{"+", "+", "+", "+", "-", "|"};

// The box's rows, `inner` columns between its sides.
class BoxWriter {
 public:
  BoxWriter(char* out, const Frame& frame, int inner) : out_(out), frame_(frame), inner_(inner) {}
  void Put(const char* text) { Put(text, static_cast<int>(std::strlen(text))); }
  void Put(const char* text, int length) {
    std::memcpy(out_ + size_, text, static_cast<std::size_t>(length));
    size_ += length;
  }
  void Repeat(const char* text, int times) {
    for (int i = 0; i < times; ++i) Put(text);
  }
  void Top() {
    Put(frame_.top_left);
    Put(frame_.horizontal);
    Put(kCaption);
    Repeat(frame_.horizontal, inner_ - 1 - kCaptionWidth);
    Put(frame_.top_right);
    Put("\r\n");
  }
  void Left() { Put(frame_.vertical); }
  void Right() {
    Put(frame_.vertical);
    Put("\r\n");
  }
  void Blank() {
    Left();
    Repeat(" ", inner_);
    Right();
  }
  void Bottom() {
    Put(frame_.bottom_left);
    Repeat(frame_.horizontal, inner_);
    Put(frame_.bottom_right);
    Put("\r\n");
  }
  int size() const { return size_; }

 private:
  char* out_;
  const Frame& frame_;
  int inner_;
  int size_ = 0;
};

// A row of the report text.
struct Row {
  const char* start;
  int length;
};

// The text in rows of at most `room`, broken at blanks where it can be;
// the count of rows.
int BreakIntoRows(const char* text, int room, Row (&rows)[kMaxRows]) {
  int count = 0;
  for (const char* rest = text; *rest != '\0' && count < kMaxRows;) {
    int length = static_cast<int>(std::strlen(rest));
    int next = length;
    if (length > room) {
      length = room;
      while (length > 0 && rest[length] != ' ') --length;
      if (length == 0) length = room;  // one word wider than the room
      next = length;
      while (rest[next] == ' ') ++next;
    }
    rows[count++] = {rest, length};
    rest += next;
  }
  return count;
}

}  // namespace

int DrawErrorBox(const char* text, bool utf8, int columns, char (&out)[kErrorBoxBytes]) {
  columns = std::clamp(columns, kErrorBoxMinColumns, 80);
  // Left of the text: two blanks, the stop sign, two blanks; right: two.
  constexpr int kAround = 2 + kStopSignWidth + 2 + 2;
  const int room = columns - 2 - kAround;

  Row rows[kMaxRows];
  const int row_count = BreakIntoRows(text, room, rows);
  int text_width = 0;
  for (int i = 0; i < row_count; ++i) text_width = std::max(text_width, rows[i].length);
  // The button, with a blank either side, fits the narrowest box.
  static_assert(kAround >= kButtonWidth + 2);
  const int inner = kAround + text_width;

  BoxWriter box(out, utf8 ? kLines : kAscii, inner);
  box.Top();
  box.Blank();
  for (int i = 0; i < row_count; ++i) {
    box.Left();
    box.Put("  ");
    if (i == 0) {
      box.Put(kStopSign);
    } else {
      box.Repeat(" ", kStopSignWidth);
    }
    box.Put("  ");
    box.Put(rows[i].start, rows[i].length);
    box.Repeat(" ", inner - kAround + 2 - rows[i].length);
    box.Right();
  }
  box.Blank();
  const int button_left = (inner - kButtonWidth) / 2;
  box.Left();
  box.Repeat(" ", button_left);
  box.Put(kButton);
  box.Repeat(" ", inner - button_left - kButtonWidth);
  box.Right();
  box.Bottom();
  return box.size();
}

}  // namespace console
