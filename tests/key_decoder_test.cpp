/*
 * Checks which key codes come out of a terminal's raw bytes. Decode feeds a fresh decoder byte by
 * byte, drops the kNoKey answers and returns the rest in order. The tables cover escape sequences
 * and UTF-8 characters, the last test single-byte input. Many cases end in a plain x, which shows
 * that the decoder neither swallows nor garbles the key after a sequence.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calc16_test {
namespace {

using console::KeyDecoder;

std::vector<int> Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<int> keys;
  for (char byte : bytes) {
    const int key = decoder.Feed(static_cast<std::uint8_t>(byte));
    if (key != console::kNoKey) keys.push_back(key);
  }
  // A sequence still open after the last byte is decided here: a lone Escape becomes key 27, while
  // a UTF-8 character cut short gives nothing.
  if (const int key = decoder.Settle(); key != console::kNoKey) keys.push_back(key);
  return keys;
}

TEST(KeyDecoder, EscapeSequencesAreConsumedWhole) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"arrow", "a\x1b[Db", {'a', 'b'}},
      {"modified Home", "\x1b[1;5Hx", {'x'}},
      {"function key", "\x1bOPx", {'x'}},
      {"F5", "\x1b[15~x", {'x'}},
      {"paste markers", "\x1b[200~12\x1b[201~", {console::kPasteBeginKey, '1', '2', console::kPasteEndKey}},
      {"not paste markers", "\x1b[2000~\x1b[1;200~\x1b[200;1~x", {'x'}},
      {"SGR mouse", "\x1b[<0;12;5Mx", {'x'}},
      {"old mouse report", "\x1b[M !!x", {'x'}},
      {"title reply", "\x1b]l title\x1b\\x", {'x'}},
      {"reply ended by BEL", "\x1b]11;rgb:0/0/0\ax", {'x'}},
      {"Alt+key",
       "\x1b"
       "ax",
       {'x'}},
      {"lone Escape", "\x1b", {27}},
      {"Ctrl+C breaks into a sequence", "\x1b[1\x03x", {3, 'x'}},
      {"controls pass as codes", "\x03\x04\x7f\b\r\t", {3, 4, 127, 8, 13, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.what;
}

// C3 A9 is U+00E9 and comes out as E9, but the euro sign, U+20AC, comes out as 80, so the code is
// not simply the low byte. After a lead byte without its continuation, the x that broke it off
// must still arrive.
TEST(KeyDecoder, Utf8BecomesTheSystemCodeOrNothing) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"e acute", "\xc3\xa9", {0xE9}},
      {"euro sign", "\xe2\x82\xac", {0x80}},
      {"no such code", "\xe2\x98\x83x", {'x'}},
      {"four-byte character", "\xf0\x9f\x98\x80x", {'x'}},
      {"C1 control", "\xc2\x9bx", {'x'}},
      {"stray continuation", "\x80x", {'x'}},
      {"overlong", "\xc0\xafx\xe0\x80\xafy", {'x', 'y'}},
      {"surrogate", "\xed\xa0\x80x", {'x'}},
      {"broken off", "\xc3x", {'x'}},
      {"cut at the end", "x\xe2\x82", {'x'}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.what;
}

TEST(KeyDecoder, WithoutUtf8HighBytesAreCodesExceptTheC1Range) {
  EXPECT_EQ((std::vector<int>{0xE9, 0xA0, 'x'}), Decode("\xe9\xa0\x9b\x80x", false));
}

}  // namespace
}  // namespace calc16_test
