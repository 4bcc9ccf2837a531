#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "console/stream/stream_console.h"
#include "text/control_codes.h"

namespace calc16_test {
namespace {

using console::Char;

// What the transcript holds after a drain of `first` (if any), then
// `repeats` drains of `shown` from a channel buffer whose other characters
// are all `stale`, then an error box, which ends the transcript's line and
// writes it out, its text after it.
std::string TranscriptOf(const std::string& shown, Char stale, int repeats = 1, const std::string& first = "") {
  char path[] = "/tmp/calc16-stream-XXXXXX";
  const int file = mkstemp(path);
  unlink(path);
  const int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  dup2(file, STDOUT_FILENO);
  dup2(file, STDERR_FILENO);

  console::ChannelBuffer buffer;
  std::fill(std::begin(buffer), std::end(buffer), stale);
  std::copy(shown.begin(), shown.end(), buffer);
  auto stream = std::make_unique<console::StreamConsole>();
  const bool started = stream->Start({});
  if (!first.empty()) {
    console::ChannelBuffer first_buffer = {};
    std::copy(first.begin(), first.end(), first_buffer);
    stream->WriteBuf(first_buffer, static_cast<int>(first.size()));
  }
  for (int i = 0; i < repeats; ++i) stream->WriteBuf(buffer, static_cast<int>(shown.size()));
  stream->ShowErrorBox("box");

  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  close(saved_out);
  close(saved_err);
  EXPECT_TRUE(started);
  std::string transcript(static_cast<std::size_t>(lseek(file, 0, SEEK_END)), '\0');
  transcript.resize(static_cast<std::size_t>(pread(file, transcript.data(), transcript.size(), 0)));
  close(file);
  return transcript;
}

// As the console window shows them: codes from 32 and the bell as they are,
// CR a line end, the other control codes nothing.
std::string Shown(const std::string& chars) {
  std::string shown;
  for (const char c : chars) {
    const auto code = static_cast<Char>(c);
    if (code == text::kCarriageReturn) {
      shown += '\n';
    } else if (code >= text::kBlank || code == text::kBell) {
      shown += c;
    }
  }
  if (!shown.empty() && shown.back() != '\n') shown += '\n';
  return shown + "box\n";
}

// Drains of every kind either side of the lengths the console moves in
// blocks, over stale characters of each kind: control codes, clean ones
// and line ends.
TEST(StreamConsole, DrainShowsWhatTheWindowWould) {
  const std::string clean = "0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string drains[] = {
      "",
      "x",
      "ab",
      "\r\n",
      " x = ",
      " Operation: ",
      " Resultat = -12345\r\n",
      "a\rb",
      "a\nb",
      "a\ab",
      std::string("a\x01\x1f") + "b",  // two literals: \x1fb would be one code
      "ab\r",
      "\r\nx",
      "a\r\n\r\n",
      "a\r\nb\r\n",
      "a\rbcd",
      "\abcd",
      "a\r b",
      "\r 1",
      clean.substr(0, 7),
      clean.substr(0, 8),
      clean.substr(0, 15),
      clean.substr(0, 16),
      clean.substr(0, 17),
      clean.substr(0, 31),
      clean.substr(0, 32),
      clean.substr(0, 33),
      clean.substr(0, 13) + "\r\n",
      clean.substr(0, 14) + "\r\n",
      clean.substr(0, 15) + "\r\n",
      clean.substr(0, 30) + "\r\n",
      clean.substr(0, 31) + "\r\n",
      clean.substr(0, 16) + "\x02" + "\r\n",
      "a\x01" + clean.substr(0, 15),
      "a\x01" + clean.substr(0, 20),
      "\r" + clean.substr(0, 20) + "\r\n",
  };
  for (const std::string& drain : drains) {
    for (const Char stale : {Char{0}, Char{'z'}, text::kCarriageReturn}) {
      EXPECT_EQ(Shown(drain), TranscriptOf(drain, stale)) << "drain of " << drain.size() << " over " << int{stale};
    }
  }
}

// Drains of every length up to 40 over three blocks of output: wherever a
// block fills, between characters or just before a line end, nothing is
// lost or written past it.
// With a first line of a length that makes a later line's text end just at
// the block's end, the line end after it finds the block full.
TEST(StreamConsole, DrainsOverSeveralBlocksLoseNothing) {
  constexpr int kBlock = 65536;
  for (const char* line_end : {"\r", "\r\n"}) {
    for (int length = 1; length <= 40; ++length) {
      for (const bool to_the_end : {false, true}) {
        const std::string line(static_cast<std::size_t>(length), 'A');
        const std::string first =
            to_the_end ? std::string(static_cast<std::size_t>((kBlock - length - 1) % (length + 1)), 'B') : "";
        const int repeats = 3 * kBlock / (length + 1) + 3;
        std::string expected = to_the_end ? first + "\n" : "";
        for (int i = 0; i < repeats; ++i) expected += line + "\n";
        EXPECT_EQ(expected + "box\n", TranscriptOf(line + line_end, 0, repeats, to_the_end ? first + "\r\n" : ""))
            << "lines of " << length << " ended by " << (line_end[1] == 0 ? "CR" : "CR LF")
            << (to_the_end ? ", after a first" : "");
      }
    }
  }
}

}  // namespace
}  // namespace calc16_test
