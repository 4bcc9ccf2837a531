// Arbitrary bytes from a terminal through the key decoder and the line echo,
// mixed with arbitrary written codes: nothing but the console's own control
// sequences may reach the terminal.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/screen/keyboard_line.h"
#include "console/screen/screen.h"
#include "console/screen/screen_session.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_output.h"
#include "text/control_codes.h"

namespace {

#define REQUIRE(condition) \
  if (!(condition)) __builtin_trap()

// The console's own sequences: line end, backspace, bell, erase into the row above.
constexpr std::string_view kOwn[] = {"\r\n", "\b \b", "\a", "\x1b[A\x1b[80G \x1b[80G"};

// Length of the well-formed UTF-8 character at `at`, other than a C1 control.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  return c >= 0xA0 ? length : 0;
}

void CheckTerminalBytes(std::string_view bytes, bool utf8) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++at;
      continue;
    }
    if (byte >= 0x80) {
      if (!utf8) {
        REQUIRE(byte >= 0xA0);
        ++at;
        continue;
      }
      const std::size_t length = Utf8Length(bytes, at);
      REQUIRE(length > 0);
      at += length;
      continue;
    }
    bool own = false;
    for (std::string_view sequence : kOwn) {
      if (bytes.substr(at, sequence.size()) == sequence) {
        at += sequence.size();
        own = true;
        break;
      }
    }
    REQUIRE(own);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  console::KeyDecoder decoder(utf8);
  // What reaches the terminal, checked at the end: a sequence may lie
  // across two of the output's writes.
  struct Terminal final : console::TerminalSink {
    void Write(const char* bytes, int count) override { received.append(bytes, static_cast<std::size_t>(count)); }
    std::string received;
  } terminal;
  console::TerminalOutput output(utf8, terminal);
  // The terminal console's echo: the screen changes, then the output draws it.
  struct Echo final : console::LineEcho {
    explicit Echo(console::TerminalOutput& to) : output(to) {}
    void Typed(console::Screen& screen, console::Char code) override { output.Show(screen, code, screen.Show(code)); }
    void Erased(console::Screen& screen) override { output.Erase(screen, screen.EraseBack()); }
    void LineEnded(console::Screen& screen) override { Typed(screen, text::kCarriageReturn); }
    console::TerminalOutput& output;
  } echo(output);
  console::ScreenSession session;
  console::KeyboardLine keyboard(echo, session);
  session.CreateScreen();
  console::Screen& screen = *session.screen();
  console::Char line[128];
  keyboard.BeginLine(line, sizeof line);

  for (std::size_t i = 1; i < size; ++i) {
    // Bytes with the top two bits of the first byte's choice are written
    // codes, as a drain would show them; the rest arrive as typed.
    if ((data[0] & 2) != 0 && (i & 7) == 0) {
      output.Show(screen, data[i], screen.Show(data[i]));
    } else if (const int key = decoder.Feed(data[i]); key != console::kNoKey) {
      // The console's own routing: what comes between a paste's markers
      // goes to the paste.
      if (keyboard.RouteMarked(key) == console::KeyboardLine::Route::kTyped) {
        REQUIRE(key >= 0 && key < 256);
        keyboard.Key(key);  // the break key asks for a break, which is not ours to take here
      }
      while (keyboard.line_ended()) {  // a paste may hold the next lines already
        keyboard.FinishLine();
        keyboard.BeginLine(line, sizeof line);
      }
    }
  }
  output.Flush();
  CheckTerminalBytes(terminal.received, utf8);
  return 0;
}
