#include "console/terminal/error_box.h"

#include <cstring>

namespace console {

namespace {

constexpr const char* kStopSign = "\x1b[1;97;41m STOP \x1b[0m";
constexpr int kStopSignWidth = 6;
constexpr const char* kButton = "\x1b[7m[  OK  ]\x1b[0m";
constexpr int kButtonWidth = 8;
constexpr const char* kCaption = " Error ";
constexpr int kCaptionWidth = 7;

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

class Writer {
 public:
  explicit Writer(char* out) : out_(out) {}
  void Put(const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out_ + size_, text, length);
    size_ += static_cast<int>(length);
  }
  void Repeat(const char* text, int times) {
    for (int i = 0; i < times; ++i) Put(text);
  }
  int size() const { return size_; }

 private:
  char* out_;
  int size_ = 0;
};

}  // namespace

int DrawErrorBox(const char* text, bool utf8, char (&out)[kErrorBoxBytes]) {
  const Frame& frame = utf8 ? kLines : kAscii;
  const int text_width = static_cast<int>(std::strlen(text));
  const int inner = 2 + kStopSignWidth + 2 + text_width + 2;
  const int button_left = (inner - kButtonWidth) / 2;

  Writer box(out);
  auto blank_row = [&] {
    box.Put(frame.vertical);
    box.Repeat(" ", inner);
    box.Put(frame.vertical);
    box.Put("\r\n");
  };

  box.Put(frame.top_left);
  box.Put(frame.horizontal);
  box.Put(kCaption);
  box.Repeat(frame.horizontal, inner - 1 - kCaptionWidth);
  box.Put(frame.top_right);
  box.Put("\r\n");
  blank_row();
  box.Put(frame.vertical);
  box.Put("  ");
  box.Put(kStopSign);
  box.Put("  ");
  box.Put(text);
  box.Put("  ");
  box.Put(frame.vertical);
  box.Put("\r\n");
  blank_row();
  box.Put(frame.vertical);
  box.Repeat(" ", button_left);
  box.Put(kButton);
  box.Repeat(" ", inner - button_left - kButtonWidth);
  box.Put(frame.vertical);
  box.Put("\r\n");
  box.Put(frame.bottom_left);
  box.Repeat(frame.horizontal, inner);
  box.Put(frame.bottom_right);
  box.Put("\r\n");
  return box.size();
}

}  // namespace console
