#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "channel/convert_number.h"
#include "channel/read.h"
#include "tests/channel_fixture.h"

namespace calc16_test {
namespace {

using channel::INOUTRES;
using channel::INPUT;

struct Entry {
  std::string typed;
  std::int32_t value;  // what ReadNumber yields
  int error;           // INOUTRES after it
};

void PrintTo(const Entry& entry, std::ostream* out) { *out << '"' << entry.typed << '"'; }

constexpr std::int32_t kMin32 = INT32_MIN;

const Entry kEntries[] = {
    {"42", 42, 0},
    {"   42   ", 42, 0},
    {"4 2", 4, 0},
    {"+7", 7, 0},
    {"-0", 0, 0},
    {"007", 7, 0},
    {"2147483647", 2147483647, 0},
    {"-2147483647", -2147483647, 0},
    // Up to seven digits are converted as one word; more go the long way.
    {"1234567", 1234567, 0},
    {"-9999999", -9999999, 0},
    {"12345678", 12345678, 0},
    {"+00000001", 1, 0},
    {"8\t", 8, 0},
    {"5/", 0, 106},  // the codes either side of the digits
    {"5:", 0, 106},
    {"\xb5", 0, 106},
    // Near the buffer's end the word is read only where it lies whole.
    {std::string(121, ' ') + "12345", 12345, 0},
    {std::string(118, ' ') + "-$7FFF", -32767, 0},
    {std::string(119, ' ') + "-$7FF", -2047, 0},
    {"$abcdef0", 0xABCDEF0, 0},
    {"-$7fFf", -32767, 0},
    {"$1g", 0, 106},
    {"$@", 0, 106},  // the codes either side of the letters and digits
    {"$`", 0, 106},
    {"$G", 0, 106},
    {"$:", 0, 106},
    {"$\xc1", 0, 106},
    {"-\x92"
     "1",
     0, 106},         // a sign, then a code whose bits the "$" test must not read askew
    {"-H2", 0, 106},  // 'H' is '$' shifted left by one
    {"$ff", 255, 0},
    {"$FF", 255, 0},
    {"$7FFF", 32767, 0},
    {"-$8000", -32768, 0},
    {"$FFFF", 65535, 0},
    {"$FFFFFFFF", -1, 0},
    {"$FFFF8000", -32768, 0},
    {"$80000000", kMin32, 0},
    {"-$80000000", kMin32, 0},
    {"$000000001", 1, 0},
    {"-$10", -16, 0},
    // Only the first 32 characters of an item are converted.
    {std::string(32, '0') + "7", 0, 0},
    {std::string(31, '0') + "12", 1, 0},
    {"$" + std::string(31, '0') + "1", 0, 0},
    {"42abc", 0, 106},
    {"1e3", 0, 106},
    {"12a", 0, 106},
    {"0x10", 0, 106},
    {"--5", 0, 106},
    {"+-5", 0, 106},
    {"-x", 0, 106},
    {"abc", 0, 106},
    {"$", 0, 106},
    {"-", 0, 106},
    {"+", 0, 106},
    {"-$", 0, 106},
    {"$-1", 0, 106},
    {"$g", 0, 106},
    {"$100000000", 0, 106},
    {"2147483648", 0, 106},
    {"-2147483648", 0, 106},
    {"99999999999", 0, 106},
    // Codes from 127 up belong to the item; they are not separators.
    {"12\x7f", 0, 106},
    {"12\xe9", 0, 106},
};

class EntrySyntax : public ChannelTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(EntrySyntax, ReadNumberYieldsValueOrError) {
  Type({GetParam().typed});
  EXPECT_EQ(GetParam().value, channel::ReadNumber(INPUT));
  EXPECT_EQ(GetParam().error, INOUTRES);
}

// A case's name spells its entry: letters and digits as they are, other
// codes by name, runs of four or more counted (4x9 for 9999).
std::string EntryName(const ::testing::TestParamInfo<Entry>& entry) {
  static const std::map<char, const char*> kNames = {{' ', "Blank"}, {'\t', "Tab"},  {'$', "Hex"},
                                                     {'+', "Plus"},  {'-', "Minus"}, {'/', "Slash"},
                                                     {':', "Colon"}, {'@', "At"},    {'`', "Grave"}};
  const std::string& typed = entry.param.typed;
  std::string name;
  for (std::size_t i = 0; i < typed.size();) {
    std::size_t run = 1;
    while (i + run < typed.size() && typed[i + run] == typed[i]) ++run;
    const char c = typed[i];
    const auto known = kNames.find(c);
    const std::string one = std::isalnum(static_cast<unsigned char>(c)) != 0 ? std::string(1, c)
                            : known != kNames.end()                          ? known->second
                                                    : "Code" + std::to_string(static_cast<unsigned char>(c));
    if (run >= 4) {
      name += std::to_string(run) + "x" + one;
    } else {
      for (std::size_t n = 0; n < run; ++n) name += one;
    }
    i += run;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Entries, EntrySyntax, ::testing::ValuesIn(kEntries), EntryName);

// Items of one to four characters spelt from the digits of a counter,
// random longer ones from codes at and either side of each boundary of the
// entry syntax, and whole entries of five to eight characters: the word
// conversion takes every item of up to seven characters that is a whole
// entry, and gives what the character by character one gives.
TEST(ShortEntry, TakesWhatTheLongWayTakesAlike) {
  const std::string codes = "09/:$+-aAfFgG@`\xc1\xe6 ";
  constexpr int kCounted = 160000;
  std::mt19937 random(16);
  int taken = 0;
  constexpr int kRandom = 280000;
  for (int n = 0; n < 300000; ++n) {
    std::string item;
    if (n < kRandom) {
      const int length = n < kCounted ? 1 + n % 4 : 5 + static_cast<int>(random() % 6);
      for (int i = 0, k = n; i < length; ++i, k /= static_cast<int>(codes.size())) {
        item += codes[n < kCounted ? static_cast<std::size_t>(k) % codes.size() : random() % codes.size()];
      }
    } else {
      const char* const signs[] = {"", "-", "+"};
      item = signs[random() % 3];
      const bool hexadecimal = random() % 2 != 0;
      if (hexadecimal) item += '$';
      const std::string digits = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
      while (item.size() < 5 + random() % 4) item += digits[random() % digits.size()];
    }
    channel::Char line[16] = {};
    std::copy(item.begin(), item.end(), line);
    line[item.size()] = '\r';
    const channel::ShortEntry entry = channel::ConvertShortEntry(line, line + item.size() + 2, sizeof line);
    if (entry.length == 0) {
      const channel::Conversion whole = channel::ConvertNumber(line, static_cast<int>(item.size()));
      ASSERT_FALSE(item.size() <= 7 && whole.ok && whole.leftover == 0) << item;
      continue;
    }
    ++taken;
    ASSERT_LE(line[entry.length], ' ') << item;
    const channel::Conversion long_way = channel::ConvertNumber(line, entry.length);
    ASSERT_TRUE(long_way.ok && long_way.leftover == 0) << item;
    ASSERT_EQ(long_way.value, entry.value) << item;
  }
  EXPECT_GT(taken, 5000);
}

}  // namespace
}  // namespace calc16_test
