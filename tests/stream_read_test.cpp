// The stream console's read side over a file in memory, which it reads in
// its full 64 KiB blocks: lines of every length from nothing to past the
// longest kept, ended every way, at every place around a block's end, each
// handed over and echoed as the plain reference reads it.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "console/stream/stream_console.h"
#include "tests/reference/reference_dialogue.h"

namespace calc16_test {
namespace {

constexpr int kBlock = 1 << 16;

struct Read {
  std::string lines;  // one after another as handed over, CR LF included
  std::string transcript;
};

// A file in memory that holds `content`, read from its start: the same two
// files each time.
int MemoryFile(int which, const std::string& content) {
  static const int files[] = {memfd_create("calc16-stream-in", 0), memfd_create("calc16-stream-out", 0)};
  const int file = files[which];
  EXPECT_EQ(0, ftruncate(file, 0));
  EXPECT_EQ(static_cast<ssize_t>(content.size()), pwrite(file, content.data(), content.size(), 0));
  lseek(file, 0, SEEK_SET);
  return file;
}

// `count` lines read from `input` as standard input, the transcript from
// standard output; the error box writes the transcript out, to standard
// error, which holds nothing else here.
Read ReadLines(const std::string& input, std::size_t count) {
  const int in = MemoryFile(0, input), out = MemoryFile(1, "");
  const int saved_in = dup(STDIN_FILENO), saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  Read read;
  // In the same place each time: a console is too large to be made anew
  // thousands of times over without the cost of fresh pages.
  alignas(console::StreamConsole) static unsigned char place[sizeof(console::StreamConsole)];
  auto* const stream = new (place) console::StreamConsole;
  if (stream->Start({})) {
    console::Char buffer[console::kChannelBufferSize];
    for (std::size_t i = 0; i < count; ++i) {
      const int length = stream->ReadBuf(buffer, console::kChannelBufferSize);
      read.lines.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    stream->ShowErrorBox("");
  }
  stream->~StreamConsole();
  dup2(saved_in, STDIN_FILENO);
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  for (const int fd : {saved_in, saved_out, saved_err}) close(fd);
  read.transcript.resize(static_cast<std::size_t>(lseek(out, 0, SEEK_END)));
  EXPECT_EQ(static_cast<ssize_t>(read.transcript.size()), pread(out, read.transcript.data(), read.transcript.size(), 0));
  if (!read.transcript.empty()) read.transcript.pop_back();  // the box's empty line
  return read;
}

// The line under test: `length` characters, some of them digits, some
// blanks, one a control code or a Backspace where `edited`, then its end.
std::string LineOf(int length, bool edited, const std::string& end) {
  std::string line;
  for (int i = 0; i < length; ++i) line += static_cast<char>(i % 7 == 3 ? ' ' : '0' + i % 10);
  if (edited && length > 0) line[static_cast<std::size_t>(length / 2)] = length % 2 == 0 ? '\t' : '\b';
  return line + end;
}

TEST(StreamRead, LinesAroundABlocksEndAreReadAsTheReferenceReadsThem) {
  const std::string ends[] = {"\n", "\r", "\r\n"};
  const std::string after = "12\n$7F\r\n-3\r4\n";  // short lines after it, each way
  // Up to the line under test: lines as long as are kept, the rest of the
  // way in one more, then a short one that the console looks past.
  const std::string full = std::string(126, '9') + "\n";
  std::string fillers, handed;
  while (fillers.size() < kBlock) {
    fillers += full;
    handed += std::string(126, '9') + "\r\n";
  }
  int cases = 0;
  for (const std::string& end : ends) {
    for (const bool edited : {false, true}) {
      for (int length = 0; length <= 130; ++length) {
        const std::string line = LineOf(length, edited, end);
        const int size = static_cast<int>(line.size());
        // The line's start from just before the block's end to past it,
        // and its end from 20 before the block's end to just after it.
        std::vector<int> starts;
        for (int start = kBlock - 3; start <= kBlock + 1; ++start) starts.push_back(start);
        for (int last = kBlock - 20; last <= kBlock + 2; ++last) starts.push_back(last - size);
        for (const int start : starts) {
          const auto whole = static_cast<std::size_t>((start - 3) / 127);
          const std::string rest = std::string(static_cast<std::size_t>((start - 3) % 127), '9') + "\n1\n" + line + after;
          const std::string input = fillers.substr(0, 127 * whole) + rest;
          const std::vector<std::string> tail = ReferenceLines(rest);
          std::string lines = handed.substr(0, 128 * whole), transcript = fillers.substr(0, 127 * whole);
          for (const std::string& expected : tail) {
            lines += expected + "\r\n";
            transcript += expected + "\n";
          }
          const Read read = ReadLines(input, whole + tail.size());
          if (read.lines != lines || read.transcript != transcript) {
            ADD_FAILURE() << "the line under test " << length << " long, ended by " << int{end.back()}
                          << (edited ? ", edited" : "") << ", at " << start << ": the lines read\n"
                          << ::testing::PrintToString(read.lines.substr(128 * whole)) << "\nnot\n"
                          << ::testing::PrintToString(lines.substr(128 * whole)) << "\nand the echo\n"
                          << ::testing::PrintToString(read.transcript.substr(std::min(read.transcript.size(), 127 * whole)));
            return;
          }
          ++cases;
        }
      }
    }
  }
  EXPECT_GT(cases, 20000);
}

}  // namespace
}  // namespace calc16_test
