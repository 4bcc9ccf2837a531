#include "console/screen/paste_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace calc16_test {
namespace {

std::string Text(const console::PasteBuffer& buffer) {
  std::string text;
  for (std::size_t i = 0; i < buffer.size(); ++i) text += static_cast<char>(buffer[i]);
  return text;
}

void Fill(console::PasteBuffer& buffer, const std::string& text) {
  for (const char c : text) ASSERT_TRUE(buffer.Append(static_cast<console::Char>(c)));
}

// Past the first block of memory, so that growing keeps what was there.
const std::string kLong(1000, 'x');

TEST(PasteBuffer, AppendsMovesAndDrops) {
  console::PasteBuffer queued;
  Fill(queued, "12" + kLong);
  EXPECT_EQ("12" + kLong, Text(queued));

  console::PasteBuffer arriving, empty;
  Fill(arriving, "+3");
  ASSERT_TRUE(queued.Append(arriving));  // behind what is queued
  EXPECT_EQ("12" + kLong + "+3", Text(queued));
  EXPECT_EQ(0u, arriving.size()) << "what was appended is still held";

  ASSERT_TRUE(empty.Append(queued));  // into an empty buffer: moved over
  EXPECT_EQ(0u, queued.size());
  Fill(queued, "9");
  EXPECT_EQ("9", Text(queued)) << "a buffer moved from takes a paste anew";
  Fill(arriving, "87");
  ASSERT_TRUE(queued.Append(arriving));  // behind a single character
  EXPECT_EQ("987", Text(queued));

  empty.DropFront(1);
  empty.DropFront(1);
  EXPECT_EQ(kLong + "+3", Text(empty));
  empty.DropFront(5000);
  EXPECT_EQ(0u, empty.size());
  Fill(empty, "ab");
  empty.Release();
  EXPECT_EQ(0u, empty.size());
  Fill(empty, "c");
  EXPECT_EQ("c", Text(empty));
}

}  // namespace
}  // namespace calc16_test
