#include "channel/read.h"
#include "channel/write.h"
#include "tests/channel_fixture.h"

namespace calc16_test {
namespace {

using channel::INOUTRES;
using channel::INPUT;
using channel::OUTPUT;

using ChannelRead = ChannelTest;

TEST_F(ChannelRead, NumberMayComeAfterEmptyLinesWithNothingWritten) {
  Type({"", "   ", "17"});
  EXPECT_EQ(17, channel::ReadNumber(INPUT));
  EXPECT_EQ(3, console().reads);
  EXPECT_EQ("\r\n   \r\n17\r\n", console().screen);  // only the echo
}

TEST_F(ChannelRead, RejectedItemIsConsumedButNotItsTerminator) {
  Type({"12a 5"});
  EXPECT_EQ(0, channel::ReadNumber(INPUT));
  EXPECT_EQ(106, INOUTRES);
  EXPECT_EQ(3, INPUT.position);
}

TEST_F(ChannelRead, LongItemIsConsumedWhole) {
  Type({std::string(40, '1') + " 9"});
  channel::ReadNumber(INPUT);
  EXPECT_EQ(40, INPUT.position);
}

// An item that runs on past a refill, from a console that hands over
// pieces of a line: its first 32 characters count, as anywhere, and what an
// earlier line left in the buffer past the piece counts for nothing.
TEST_F(ChannelRead, ItemAcrossRefillsTakesItsFirst32Characters) {
  Type({"1 " + std::string(40, '9') + "\r\n", std::string(20, '0'), std::string(12, '0') + "7", "5 9\r\n"}, true);
  EXPECT_EQ(1, channel::ReadNumber(INPUT));
  channel::SkipLine(INPUT);
  EXPECT_EQ(0, channel::ReadNumber(INPUT));
  EXPECT_EQ(0, INOUTRES);
  EXPECT_EQ(9, channel::ReadNumber(INPUT));
}

TEST_F(ChannelRead, ItemsOfOneLineAreReadInTurn) {
  Type({"7 8 $1F"});
  EXPECT_EQ(7, channel::ReadNumber(INPUT));
  EXPECT_EQ(8, channel::ReadNumber(INPUT));
  EXPECT_EQ(31, channel::ReadNumber(INPUT));
  EXPECT_EQ(1, console().reads);
}

TEST_F(ChannelRead, EndOfInputGivesNoItemAndCode26) {
  Type({});
  EXPECT_EQ(0, channel::ReadNumber(INPUT));
  EXPECT_EQ(0, INOUTRES);
  EXPECT_EQ(26, channel::ReadCharacter(INPUT));
  channel::SkipLine(INPUT);
  EXPECT_EQ(0, INPUT.end);
}

TEST_F(ChannelRead, CharacterIsTakenAsItComes) {
  const struct {
    const char* line;
    int code;
  } cases[] = {{"", 13},
               {" x", 32},
               {"+abc", '+'},
               {"\x1a"
                "a",
                26}};
  for (const auto& c : cases) {
    Type({c.line});
    EXPECT_EQ(c.code, channel::ReadCharacter(INPUT)) << '"' << c.line << '"';
    EXPECT_EQ(1, INPUT.position);
  }
}

TEST_F(ChannelRead, SkipAfterEmptyLineCharacterDropsTheNextLineToo) {
  Type({"", "dropped", "5"});
  EXPECT_EQ(13, channel::ReadCharacter(INPUT));
  channel::SkipLine(INPUT);
  EXPECT_EQ(2, console().reads);
  EXPECT_EQ(5, channel::ReadNumber(INPUT));
}

TEST_F(ChannelRead, SkipDropsRestOfLineWithoutRefilling) {
  Type({"4 2", "8"});
  EXPECT_EQ(4, channel::ReadNumber(INPUT));
  channel::SkipLine(INPUT);
  EXPECT_EQ(1, console().reads);
  EXPECT_EQ(INPUT.end, INPUT.position);
}

TEST_F(ChannelRead, SkipStopsBeforeACode26) {
  Type(
      {"ab\x1a"
       "cd"});
  channel::SkipLine(INPUT);
  EXPECT_EQ(2, INPUT.position);
}

// Across lines, blanks and line ends are passed over up to the item; a
// code 26 is the end of the input there: no item, 0, and no error.
TEST_F(ChannelRead, NumberAcrossLinesPassesOverBlanksAndStopsAtACode26) {
  Type({"", "  \t", " -12 rest"});
  EXPECT_EQ(-12, channel::ReadNumberAcrossLines(INPUT));
  Type({" ",
        "  \x1a"
        "7"});
  EXPECT_EQ(0, channel::ReadNumberAcrossLines(INPUT));
  EXPECT_EQ(0, INOUTRES);
  EXPECT_EQ(26, channel::ReadCharacter(INPUT));
}

TEST_F(ChannelRead, NothingHappensWhileAnErrorIsPending) {
  Type({"7 rest", "8"});
  INOUTRES = 106;
  EXPECT_EQ(0, channel::ReadNumber(INPUT));
  EXPECT_EQ(0, channel::ReadNumberAcrossLines(INPUT));
  EXPECT_EQ(26, channel::ReadCharacter(INPUT));
  channel::SkipLine(INPUT);
  channel::WriteText(OUTPUT, "text", 0);
  channel::WriteNumber(OUTPUT, 5, 0);
  channel::EndLine(OUTPUT);
  channel::FlushOutput(OUTPUT);
  EXPECT_EQ(0, console().reads);
  EXPECT_EQ("", console().screen);
  EXPECT_EQ(106, INOUTRES);
}

// The same where only the line end is left, which SkipLine takes its short
// way over: it stays for when the error has been dealt with.
TEST_F(ChannelRead, PendingErrorKeepsTheLineEnd) {
  Type({"7", "8"});
  EXPECT_EQ(7, channel::ReadNumber(INPUT));
  INOUTRES = 106;
  channel::SkipLine(INPUT);
  INOUTRES = 0;
  EXPECT_EQ('\r', channel::ReadCharacter(INPUT));
  EXPECT_EQ(1, console().reads);
}

}  // namespace
}  // namespace calc16_test
