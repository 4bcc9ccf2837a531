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

// Standard input and output as files in memory for the console, the same
// two each time, and ours back between runs, so that a failure shows.
class MemoryFiles {
 public:
  MemoryFiles() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) saved_[fd] = dup(fd);
  }
  ~MemoryFiles() {
    for (const int fd : {in_, out_, saved_[0], saved_[1], saved_[2]}) close(fd);
  }

  // `count` lines read from `input` as standard input, the transcript from
  // standard output; the error box writes the transcript out, to standard
  // error, which holds nothing else here.
  void ReadLines(const std::string& input, std::size_t count, Read& read) {
    read.lines.clear();
    ftruncate(in_, 0);
    ftruncate(out_, 0);
    const bool written = pwrite(in_, input.data(), input.size(), 0) == static_cast<ssize_t>(input.size());
    lseek(in_, 0, SEEK_SET);
    lseek(out_, 0, SEEK_SET);
    dup2(in_, STDIN_FILENO);
    dup2(out_, STDOUT_FILENO);
    dup2(out_, STDERR_FILENO);
    // In the same place each time: a console is too large to be made anew
    // thousands of times over without the cost of fresh pages.
    alignas(console::StreamConsole) static unsigned char place[sizeof(console::StreamConsole)];
    auto* const stream = new (place) console::StreamConsole;
    if (written && stream->Start({})) {
      console::Char buffer[console::kChannelBufferSize];
      for (std::size_t i = 0; i < count; ++i) {
        const int length = stream->ReadBuf(buffer, console::kChannelBufferSize);
        read.lines.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
      }
      stream->ShowErrorBox("");
    }
    stream->~StreamConsole();
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(saved_[fd], fd);
    read.transcript.resize(static_cast<std::size_t>(lseek(out_, 0, SEEK_END)));
    EXPECT_EQ(static_cast<ssize_t>(read.transcript.size()),
              pread(out_, read.transcript.data(), read.transcript.size(), 0));
    if (!read.transcript.empty()) read.transcript.pop_back();  // the box's empty line
  }

 private:
  int in_ = memfd_create("calc16-stream-in", 0);
  int out_ = memfd_create("calc16-stream-out", 0);
  int saved_[3] = {-1, -1, -1};
};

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
  MemoryFiles files;
  Read read;
  std::string input, lines, transcript;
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
          std::string rest(static_cast<std::size_t>((start - 3) % 127), '9');
          rest.append("\n1\n").append(line).append(after);
          input.assign(fillers, 0, 127 * whole);
          input += rest;
          const std::vector<std::string> tail = ReferenceLines(rest);
          lines.assign(handed, 0, 128 * whole);
          transcript.assign(fillers, 0, 127 * whole);
          for (const std::string& expected : tail) {
            lines += expected + "\r\n";
            transcript += expected + "\n";
          }
          files.ReadLines(input, whole + tail.size(), read);
          if (read.lines != lines || read.transcript != transcript) {
            ADD_FAILURE() << "the line under test " << length << " long, ended by " << int{end.back()}
                          << (edited ? ", edited" : "") << ", at " << start << ": the lines read\n"
                          << ::testing::PrintToString(read.lines.substr(128 * whole)) << "\nnot\n"
                          << ::testing::PrintToString(lines.substr(128 * whole)) << "\nand the echo\n"
                          << ::testing::PrintToString(
                                 read.transcript.substr(std::min(read.transcript.size(), 127 * whole)));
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
