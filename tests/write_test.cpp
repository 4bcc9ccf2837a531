#include <string>
#include <vector>

#include "channel/write.h"
#include "tests/channel_fixture.h"

namespace calc16_test {
namespace {

using channel::OUTPUT;

using ChannelWrite = ChannelTest;

TEST_F(ChannelWrite, TextIsPaddedToWidthAndNeverCut) {
  const struct {
    std::int16_t width;
    std::string shown;
  } cases[] = {{0, "abc"},   {2, "abc"},  {3, "abc"},
               {5, "  abc"}, {-7, "abc"}, {300, std::string(297, ' ') + "abc"}};  // the blanks fill the buffer twice
  for (const auto& c : cases) {
    SetUp();
    channel::WriteText(OUTPUT, "abc", c.width);
    channel::FlushOutput(OUTPUT);
    EXPECT_EQ(c.shown, console().screen) << "width " << c.width;
  }
}

TEST_F(ChannelWrite, NumberIsDecimalPaddedToWidth) {
  const struct {
    std::int32_t value;
    std::int16_t width;
    const char* shown;
  } cases[] = {
      {0, 0, "0"},    {-32768, 0, "-32768"},         {32767, 0, "32767"},           {-5, 3, " -5"},
      {42, -3, "42"}, {2147483647, 0, "2147483647"}, {INT32_MIN, 0, "-2147483648"}, {INT32_MIN, 12, " -2147483648"},
  };
  for (const auto& c : cases) {
    SetUp();
    channel::WriteNumber(OUTPUT, c.value, c.width);
    channel::FlushOutput(OUTPUT);
    EXPECT_EQ(c.shown, console().screen) << c.value << " in " << c.width;
  }
}

// Every value of five digits or fewer (the short way, whose digits come
// from a fixed-point fraction), the 32-bit ones either side of each power
// of ten, and a spread of the longer ones, every digit of them varied.
TEST_F(ChannelWrite, NumberIsWhatTheLibraryWrites) {
  std::vector<std::int32_t> values;
  for (std::int32_t value = -99999; value <= 99999; ++value) values.push_back(value);
  for (std::int64_t power = 10; power <= INT32_MAX; power *= 10) {
    for (const std::int64_t near : {power - 1, power, power + 1}) {
      values.push_back(static_cast<std::int32_t>(near));
      values.push_back(static_cast<std::int32_t>(-near));
    }
  }
  values.insert(values.end(), {INT32_MAX, INT32_MIN, 2100000000, -2099999999});
  for (std::int64_t value = 100000; value <= INT32_MAX; value += 104729) {
    values.push_back(static_cast<std::int32_t>(value));
    values.push_back(static_cast<std::int32_t>(-value));
  }
  std::string expected;
  for (const std::int32_t value : values) {
    channel::WriteNumber(OUTPUT, value, 0);
    channel::WriteText(OUTPUT, " ", 0);
    expected += std::to_string(value) + " ";
  }
  channel::FlushOutput(OUTPUT);
  EXPECT_EQ(expected, console().screen);
}

// Texts of every short length at every place in the buffer, with text
// before and after them: whole and in order, whether they go in as one
// block or not.
TEST_F(ChannelWrite, ShortTextsLandWholeAtEveryPlace) {
  for (int lead = 0; lead < channel::kBufferSize; ++lead) {
    for (int length = 1; length <= 20; ++length) {
      SetUp();
      std::string text;
      for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i);
      const std::string before(static_cast<std::size_t>(lead), '.');
      channel::WriteText(OUTPUT, before, 0);
      channel::WriteText(OUTPUT, text, 0);
      // A buffer that is full is drained at once.
      EXPECT_EQ(lead + length >= channel::kBufferSize ? 1u : 0u, console().writes.size())
          << "after " << lead << ", " << length;
      channel::WriteText(OUTPUT, "!", 0);
      channel::FlushOutput(OUTPUT);
      EXPECT_EQ(before + text + "!", console().screen) << "after " << lead << ", " << length;
    }
  }
}

TEST_F(ChannelWrite, OutputReachesConsoleOnlyAtDrains) {
  channel::WriteText(OUTPUT, "x = ", 5);  // padded: " x = "
  EXPECT_TRUE(console().writes.empty());
  channel::FlushOutput(OUTPUT);
  channel::FlushOutput(OUTPUT);  // nothing held: no drain, no events
  channel::WriteNumber(OUTPUT, 7, 0);
  channel::EndLine(OUTPUT);
  EXPECT_EQ((std::vector<int>{5, 3}), console().writes);
  EXPECT_EQ(" x = 7\r\n", console().screen);
  EXPECT_EQ(2, console().events);
}

TEST_F(ChannelWrite, FullBufferDrainsAtOnce) {
  const std::string text(255, 'a');
  channel::WriteText(OUTPUT, text, 0);
  channel::WriteText(OUTPUT, "b", 0);
  EXPECT_EQ((std::vector<int>{128, 128}), console().writes);
  EXPECT_EQ(0, OUTPUT.position);
  EXPECT_EQ(text + "b", console().screen);
}

}  // namespace
}  // namespace calc16_test
