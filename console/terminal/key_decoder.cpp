#include "console/terminal/key_decoder.h"

#include "text/cp1252.h"

namespace console {

namespace {
// Longer sequences are no key a terminal sends: drop them before they grow.
constexpr int kMaxSequence = 64;
constexpr int kMaxString = 4096;
// ESC [ 200 ~ and ESC [ 201 ~ mark the start and the end of a paste.
constexpr int kPasteBegins = 200;
constexpr int kPasteEnds = 201;
}  // namespace

int KeyDecoder::Feed(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      return Ground(byte);
    case State::kAfterEscape:
      return AfterEscape(byte);
    case State::kCsi:
      return Csi(byte);
    case State::kMouse:
      if (--remaining_ == 0) state_ = State::kGround;
      return kNoKey;
    case State::kSs3:
      state_ = State::kGround;
      return byte < 0x20 ? Ground(byte) : kNoKey;
    case State::kString:
      if (byte == text::kBell || ++length_ > kMaxString)
        state_ = State::kGround;
      else if (byte == text::kEscape)
        state_ = State::kStringEscape;
      return kNoKey;
    case State::kStringEscape:
      state_ = byte == '\\' ? State::kGround : State::kString;
      return kNoKey;
    case State::kUtf8:
      return Utf8(byte);
  }
  return kNoKey;
}

int KeyDecoder::AfterEscape(std::uint8_t byte) {
  length_ = 2;
  switch (byte) {
    case '[':
      state_ = State::kCsi;
      parameter_ = 0;
      return kNoKey;
    case 'O':
      state_ = State::kSs3;
      return kNoKey;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::kString;
      return kNoKey;
    case text::kEscape:
      return kNoKey;  // ESC ESC: the first stands alone, and is ignored
    default:
      // Alt with a key, consumed whole. A control code is not part of it.
      state_ = State::kGround;
      return byte < 0x20 ? Ground(byte) : kNoKey;
  }
}

int KeyDecoder::Csi(std::uint8_t byte) {
  if (byte >= 0x40 && byte <= 0x7E) {
    // ESC [ M with no parameters is an old-style mouse report.
    if (byte == 'M' && length_ == 2) {
      state_ = State::kMouse;
      remaining_ = 3;
      return kNoKey;
    }
    state_ = State::kGround;
    if (byte == '~' && parameter_ == kPasteBegins) return kPasteBeginKey;
    if (byte == '~' && parameter_ == kPasteEnds) return kPasteEndKey;
    return kNoKey;
  }
  if (byte >= '0' && byte <= '9' && parameter_ <= kPasteEnds) parameter_ = parameter_ * 10 + (byte - '0');
  if (byte == ';') parameter_ = kPasteEnds + 1;  // only a lone parameter marks a paste
  if (byte < 0x20 || byte > 0x7E || ++length_ > kMaxSequence) {
    // Broken off: a control code breaks in, as a key of its own.
    state_ = State::kGround;
    return byte < 0x20 ? Ground(byte) : kNoKey;
  }
  return kNoKey;
}

int KeyDecoder::Utf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    // Broken UTF-8: drop what came so far and read this byte afresh.
    character_ = text::Utf8Decoder();
    state_ = State::kGround;
    return Ground(byte);
  }
  const text::Utf8Decoder::Step step = character_.Feed(byte);
  if (step == text::Utf8Decoder::Step::kMore) return kNoKey;
  state_ = State::kGround;
  if (step == text::Utf8Decoder::Step::kMalformed) return kNoKey;
  const int code = text::CodeOf(character_.character());
  return code >= 0 ? code : kNoKey;
}

int KeyDecoder::Ground(std::uint8_t byte) {
  if (byte == text::kEscape) {
    state_ = State::kAfterEscape;
    return kNoKey;
  }
  if (byte < 0x80) return byte;
  if (!utf8_) {
    // Bytes 128 to 159 would be C1 control codes on such a terminal.
    return byte >= 0xA0 ? byte : kNoKey;
  }
  if (character_.Feed(byte) == text::Utf8Decoder::Step::kMalformed) return kNoKey;
  state_ = State::kUtf8;
  return kNoKey;
}

int KeyDecoder::Settle() {
  if (!LoneEscape()) return kNoKey;
  state_ = State::kGround;
  return kEscapeKey;
}

}  // namespace console
