/*
 * Works out, from a list of typed lines, the transcript, error report and exit code that a
 * calculator run should give. Typed hands out characters and echoes each line into the transcript
 * as it is fetched; Enter and SkipLine consume them, and ReferenceDialogue prompts, computes and
 * prints. Apart from the S command, a run ends by exception: ConsoleGone when the lines run out,
 * Stopped for a failed check, and both become a code in ReferenceDialogue. For pipes, raw bytes
 * are first edited into lines.
 */
#include "tests/reference/reference_dialogue.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>

namespace calc16_test {

namespace {

struct ConsoleGone {};
struct Stopped {
  int code;
  int offset;  // in segment 1; 0 for none
};

// The check sites' offsets, as the report shows them.
constexpr int kRangeX = 0x31, kReadX = 0x3D, kRangeY = 0x56, kReadY = 0x62, kDivide = 0xB4;

// The typed lines as the channel sees them: one at a time, each ending CR LF.
class Typed {
 public:
  // Keeps references to both arguments, so they must outlive this object.
  Typed(const std::vector<std::string>& lines, std::string& transcript) : lines_(lines), transcript_(transcript) {}

  // Fetches a line only once the current one is used up, so the echo lands after the prompt that
  // asked for it. The first call always fetches, as line_ starts empty.
  char Peek() {
    if (at_ == line_.size()) {
      if (next_ == lines_.size()) throw ConsoleGone{};
      const std::string& line = lines_[next_++];
      line_ = line.substr(0, 126) + "\r\n";
      at_ = 0;
      transcript_ += line.substr(0, 126) + "\n";
    }
    return line_[at_];
  }
  // Needs a Peek before it: stepping past the end of line_ would defeat the equality test that
  // fetches the next line.
  void Take() { ++at_; }

 private:
  const std::vector<std::string>& lines_;
  std::string& transcript_;
  std::size_t next_ = 0;
  std::string line_;
  std::size_t at_ = 0;
};

// The cast keeps codes from 128 up out of the blanks where char is signed.
bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// An entry: an optional sign, then decimal digits worth at most 2147483647,
// or "$" and at most eight hexadecimal digits not counting leading zeros,
// read as a signed 32-bit number.
std::optional<std::int32_t> Convert(const std::string& item) {
  static const std::regex kEntry("([+-]?)(\\$0*([0-9A-Fa-f]+)|([0-9]+))");
  std::smatch parts;
  if (!std::regex_match(item, parts, kEntry)) {
    return std::nullopt;
  }
  const bool negative = parts[1] == "-";
  std::uint32_t magnitude;
  if (parts[3].matched) {
    const std::string digits = parts[3].str();
    // For all zeros the search finds nothing, and the minimum then picks the last digit: "000"
    // becomes "0", not an empty string, on which stoul would throw.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    if (digits.size() - first > 8) return std::nullopt;
    magnitude = static_cast<std::uint32_t>(std::stoul(digits.substr(first), nullptr, 16));
  } else {
    const std::string digits = parts[4].str();
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    // The length is tested first, so stoull sees at most ten digits and cannot overflow.
    if (digits.size() - first > 10 || std::stoull(digits.substr(first)) > 2147483647u) return std::nullopt;
    magnitude = static_cast<std::uint32_t>(std::stoull(digits.substr(first)));
  }
  // Negation wraps in unsigned arithmetic, so "-$80000000" stays the lowest 32-bit number instead
  // of overflowing.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// The rest of the line, its line end included; a code 26 stops it.
void SkipLine(Typed& typed) {
  for (;;) {
    const char next = typed.Peek();
    if (next == 26) return;
    typed.Take();
    if (next == '\r') {
      if (typed.Peek() == '\n') typed.Take();
      return;
    }
  }
}

// Reads an entry for x or y and checks it: 201 before the rest of the line
// is dropped, 106 after.
std::int16_t Enter(Typed& typed, int range_site, int read_site) {
  char c = typed.Peek();
  // Code 26 counts as blank too, so it needs its own test here. It stays untaken: x and y both
  // become 0, and the operation then reads it.
  while (c != 26 && Blank(c)) {
    typed.Take();
    c = typed.Peek();
  }
  std::string item;
  while (!Blank(c)) {
    typed.Take();
    item += c;
    c = typed.Peek();
  }
  std::int32_t value = 0;
  bool invalid = false;
  if (!item.empty()) {
    const std::optional<std::int32_t> converted = Convert(item.substr(0, 32));
    invalid = !converted.has_value();
    value = converted.value_or(0);
  }
  // An item that does not convert has the value 0, passes this test and stops with 106; "40000"
  // converts and stops with 201.
  if (value < -32768 || value > 32767) throw Stopped{201, range_site};
  if (invalid) throw Stopped{106, read_site};
  SkipLine(typed);
  return static_cast<std::int16_t>(value);
}

}  // namespace

Reference ReferenceDialogue(const std::vector<std::string>& lines) {
  Reference run;
  Typed typed(lines, run.transcript);
  // Lives across rounds: after 2 + 3, entering S as the operation prints 5 once more.
  std::int16_t z = 0;
  try {
    for (bool stop = false; !stop;) {
      run.transcript += " x = ";
      const std::int16_t x = Enter(typed, kRangeX, kReadX);
      run.transcript += " y = ";
      const std::int16_t y = Enter(typed, kRangeY, kReadY);
      run.transcript += " Operation: ";
      const char op = typed.Peek();
      typed.Take();
      // On an empty operation line the CR is already taken. The LF left over does not stop
      // SkipLine, which goes on to drop the whole next line.
      SkipLine(typed);
      const int wide_x = x, wide_y = y;
      switch (op) {
        case '+':
          z = static_cast<std::int16_t>(wide_x + wide_y);
          break;
        case '-':
          z = static_cast<std::int16_t>(wide_x - wide_y);
          break;
        case '*':
          // Computed as int, then cut to 16 bits: 300 * 300 = 90000 gives 90000 - 65536 = 24464.
          z = static_cast<std::int16_t>(wide_x * wide_y);
          break;
        case '/':
          if (y == 0) throw Stopped{200, kDivide};
          z = static_cast<std::int16_t>(wide_x / wide_y);
          break;
        case 'S':
        case 's':
          stop = true;
          break;
        default:
          z = 0;
          break;
      }
      run.transcript += " Resultat = " + std::to_string(z) + "\n";
    }
    run.code = 0;
  } catch (const ConsoleGone&) {
    run.code = 255;
  } catch (const Stopped& stopped) {
    run.code = stopped.code;
    char report[64];
    std::snprintf(report, sizeof report, "Runtime error %d at 0001:%04X.", stopped.code, stopped.offset);
    run.report = report;
  }
  return run;
}

std::vector<std::string> ReferenceLines(std::string_view typed) {
  std::vector<std::string> lines;
  std::string line;
  bool any = false;  // a byte of the line being read came
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto byte = static_cast<unsigned char>(typed[i]);
    if (byte == '\n' || byte == '\r') {
      lines.push_back(line);
      line.clear();
      any = false;
      if (byte == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
      continue;
    }
    any = true;
    if (byte == 8) {
      if (!line.empty()) line.pop_back();
    } else if (byte >= 32 && line.size() < 126) {
      line += static_cast<char>(byte);
    }
  }
  // A last line without a line end counts even if editing emptied it: "a" and a Backspace give one
  // empty line.
  if (any) lines.push_back(line);
  return lines;
}

ReferencePipes ReferenceOverPipes(std::string_view typed) {
  const Reference run = ReferenceDialogue(ReferenceLines(typed));
  ReferencePipes pipes{run.transcript, run.report.empty() ? "" : run.report + "\n", run.code};
  // A run cut off at a prompt gets its line ended: empty input gives " x = " and LF, with code
  // 255.
  if (!pipes.out.empty() && pipes.out.back() != '\n') pipes.out += '\n';
  return pipes;
}

}  // namespace calc16_test
