// Arbitrary typed lines through the channel's readers and writers, checking
// the channels' invariants and every entry against a plain reference
// conversion.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "channel/read.h"
#include "channel/write.h"
#include "tests/typed_lines.h"

namespace {

using channel::INOUTRES;
using channel::INPUT;
using channel::OUTPUT;

// The trap kills the process at the failed check, so the fuzzer keeps the input that led there. It
// expands to an if without braces, so an else written after it would bind to it.
#define REQUIRE(condition) \
  if (!(condition)) __builtin_trap()

class FuzzConsole final : public console::Console {
 public:
  std::vector<std::string> lines;
  std::size_t next = 0;
  int refills = 0;
  std::string shown;

  void TakeTitle() override {}
  int ReadBuf(console::Char* buffer, int size) override {
    // Counted before the end-of-input test, so a refill that brings nothing counts too.
    // CheckNumberRead compares the count to learn whether the buffer was asked to fill again.
    ++refills;
    if (next == lines.size()) return 0;  // end of input
    return calc16_test::HandOver(lines[next++], buffer, size);
  }
  void WriteBuf(const console::ChannelBuffer& chars, int count) override {
    REQUIRE(count > 0 && count <= 128);
    shown.append(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(count));
  }
  void HandleEvents() override {}
  void RunInactive() override {}
  void ShowErrorBox(const char*) override {}
  [[noreturn]] void EndProcess(int) override { std::abort(); }
};

// The value of an entry by the rules, written as plainly as possible.
std::optional<std::int32_t> Reference(std::string text) {
  bool negative = false;
  // The sign comes before the dollar sign: "-$FF" is negative, then hexadecimal, then magnitude
  // 255, and gives -255.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  const bool hex = !text.empty() && text[0] == '$';
  if (hex) text.erase(0, 1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
      return std::nullopt;
  }
  // Leading zeros go before the length is tested, so "00000000001" passes as 1. Text of zeros
  // alone becomes empty and counts as 0.
  text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
  // At most ten decimal or eight hexadecimal digits remain, which std::stoull can always hold and
  // so never throws.
  if (text.size() > (hex ? 8u : 10u)) return std::nullopt;
  const std::uint64_t magnitude = text.empty() ? 0 : std::stoull(text, nullptr, hex ? 16 : 10);
  // The limit applies before the sign, so "-2147483648" is refused, while "$80000000" gives that
  // same value through its bits.
  if (!hex && magnitude > 2147483647u) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(magnitude);
  // Negating as unsigned wraps instead of overflowing: "-$80000000" stays 0x80000000.
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

// Pads on the left. The comparison is made in int, so a negative width leaves the text as it is.
std::string Padded(std::string text, int width) {
  if (width > static_cast<int>(text.size())) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// INPUT may be read right up to its end, but OUTPUT must never be left full after an operation.
void CheckInvariants() {
  REQUIRE(INPUT.position <= INPUT.end && INPUT.end <= 128);
  REQUIRE(OUTPUT.position < 128);
  REQUIRE(INOUTRES == 0 || INOUTRES == 106);
}

void CheckNumberRead(std::int32_t value, int from, int refills_before, const FuzzConsole& console) {
  // The item just read is the run of characters above 32 before BUFPOS.
  const int low = console.refills != refills_before ? 0 : from;
  // Without a refill the search stops at the old position, because what lies before it was taken
  // earlier: if ReadCharacter took the 1 of "12", the item is "2". After a refill the whole buffer
  // is new.
  int start = INPUT.position;
  while (start > low && INPUT.buffer[start - 1] > 32) --start;
  const std::string item(reinterpret_cast<const char*>(INPUT.buffer) + start,
                         static_cast<std::size_t>(INPUT.position - start));
  // No item, as at the end of input, must read as 0 without an error. Reference refuses empty
  // text, so this case is settled first.
  if (item.empty()) {
    REQUIRE(value == 0 && INOUTRES == 0);
    return;
  }
  const std::optional<std::int32_t> expected = Reference(item.substr(0, 32));
  // A refused entry must set the error and also give the value 0.
  REQUIRE(expected.has_value() == (INOUTRES == 0));
  REQUIRE(value == expected.value_or(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  FuzzConsole console;
  // INOUTRES and the channels outlive a call, so each run sets them up anew.
  INOUTRES = 0;
  channel::Bind(channel::INPUT, console);
  channel::Bind(channel::OUTPUT, console);

  const std::string operations = input.ConsumeRandomLengthString(64);
  std::string typed = input.ConsumeRemainingBytesAsString();
  // With <= a final line feed adds an empty line: "1\n" gives "1" and "", and no input at all
  // gives one empty line.
  for (std::size_t at = 0; at <= typed.size();) {
    const std::size_t end = std::min(typed.find('\n', at), typed.size());
    console.lines.push_back(typed.substr(at, end - at));
    at = end + 1;
  }

  for (const char operation : operations) {
    const auto choice = static_cast<unsigned char>(operation);
    // Both are saved before the operation, since reading a number moves the position and may
    // refill the buffer.
    const int from = INPUT.position;
    const int refills = console.refills;
    switch (choice % 5) {
      case 0:
        CheckNumberRead(channel::ReadNumber(INPUT), from, refills, console);
        break;
      case 1:
        channel::ReadCharacter(INPUT);
        break;
      case 2:
        channel::SkipLine(INPUT);
        break;
      case 3: {
        // The byte is repeated four times, so large values of both signs occur: 3 gives 50529026
        // and 253 gives -33686020, with widths -12 and 19.
        const std::int32_t value = static_cast<std::int32_t>(choice * 0x01010101u) - 1;
        const auto width = static_cast<std::int16_t>((choice >> 3) - 12);
        console.shown.clear();
        channel::WriteNumber(OUTPUT, value, width);
        channel::FlushOutput(OUTPUT);
        REQUIRE(console.shown == Padded(std::to_string(value), width));
        break;
      }
      case 4: {
        const std::string text = std::string(choice, 'a');
        console.shown.clear();
        // Padding starts where the width passes the length: 204 gives width 208 and four blanks.
        // At 254 the width is 308, more than WriteBuf accepts in one call.
        channel::WriteText(OUTPUT, text, static_cast<std::int16_t>(choice * 2 - 200));
        channel::EndLine(OUTPUT);
        REQUIRE(console.shown == Padded(text, choice * 2 - 200) + "\r\n");
        break;
      }
    }
    CheckInvariants();
    INOUTRES = 0;  // go on exploring past a rejected entry
  }
  return 0;
}
