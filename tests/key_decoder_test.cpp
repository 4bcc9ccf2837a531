/*
 * Feeds byte strings to a KeyDecoder and compares the keys that come out with an expected list.
 * Most cases go through Decode, which makes a new decoder for each string, so a half-read sequence
 * cannot leak from one case into the next. The test of a settled Escape drives the decoder itself,
 * because it has to settle between two bytes and Decode settles only after the last.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calc16_test {
namespace {

using console::KeyDecoder;

// Settle stands for the input falling silent. It is what turns a lone Escape into key 27, since
// Feed gives no key for that byte while a sequence may still follow.
std::vector<int> Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<int> keys;
  for (char byte : bytes) {
    const int key = decoder.Feed(static_cast<std::uint8_t>(byte));
    if (key != console::kNoKey) keys.push_back(key);
  }
  if (const int key = decoder.Settle(); key != console::kNoKey) keys.push_back(key);
  return keys;
}

TEST(KeyDecoder, EscapeSequencesAreConsumedWhole) {
  // The closing x shows that the decoder is back to plain typing. In the 64-byte case Escape, the
  // bracket and 62 digits fill the limit, so the blank is dropped and x is a key; were the
  // sequence still open, x would end it and vanish. In the 4096-byte case the last a is dropped
  // the same way.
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
      {"Alt+Space", "\x1b x", {'x'}},
      {"a control code after Escape", "\x1b\x1fx", {0x1F, 'x'}},
      {"private parameter", "\x1b[?25hx", {'x'}},
      {"intermediate byte", "\x1b[1 qx", {'x'}},
      {"a control code breaks into a sequence", "\x1b[1\x1fx", {0x1F, 'x'}},
      {"DEL breaks a sequence off", "\x1b[1\x7fx", {'x'}},
      {"a nine in the parameter", "\x1b[2009~x", {'x'}},
      {"a digit after the end marker's number", "\x1b[2010~x", {'x'}},
      {"'@' ends a sequence", "\x1b[1@x", {'x'}},
      {"a lone separator", "\x1b[;~x", {'x'}},
      {"a long parameter", "\x1b[99999999999999999999~x", {'x'}},
      {"a sequence past 64 bytes is broken off", "\x1b[" + std::string(62, '1') + " x", {'x'}},
      {"a control code after SS3", "\x1bO\x1fx", {0x1F, 'x'}},
      {"SS3 with a blank", "\x1bO x", {'x'}},
      {"a string past 4096 bytes is broken off", "\x1b]" + std::string(4095, 'a') + "x", {'x'}},
      {"lone Escape", "\x1b", {27}},
      {"Ctrl+C breaks into a sequence", "\x1b[1\x03x", {3, 'x'}},
      {"controls pass as codes", "\x03\x04\x7f\b\r\t", {3, 4, 127, 8, 13, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.what;
}

TEST(KeyDecoder, Utf8BecomesTheSystemCodeOrNothing) {
  // A character gives one key or none, never its separate bytes: C3 A9 becomes 0xE9. A lead byte
  // that is broken off is dropped, but the byte that broke it still counts, so C3 followed by x
  // gives x.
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
      {"broken off, then a character", "\xc3x\xc3\xa9", {'x', 0xE9}},
      {"cut at the end", "x\xe2\x82", {'x'}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.what;
}

// A lone Escape settles as the Escape key, and what is typed after it is
// typed, not taken for Alt with a key.
TEST(KeyDecoder, AKeyAfterASettledEscapeIsItself) {
  KeyDecoder decoder(true);
  EXPECT_EQ(console::kNoKey, decoder.Feed(0x1b));
  // Settling must also end the wait for a sequence; otherwise the x would be swallowed like the a
  // after Escape in the Alt+key case.
  EXPECT_EQ(console::kEscapeKey, decoder.Settle());
  EXPECT_EQ('x', decoder.Feed('x'));
}

// 0x80 and 0x9F are the ends of the dropped range and 0xA0 is the first code above it. 0x9B, the
// one-byte form of Escape and bracket, must not open a sequence, or the bytes after it would be
// lost.
TEST(KeyDecoder, WithoutUtf8HighBytesAreCodesExceptTheC1Range) {
  EXPECT_EQ((std::vector<int>{0xE9, 0xA0, 'x'}), Decode("\xe9\xa0\x9b\x80\x9fx", false));
}

}  // namespace
}  // namespace calc16_test
