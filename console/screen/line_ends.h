#pragma once

#include "text/control_codes.h"

namespace console {

/// Line ends in text as it arrives: LF, CR and CR LF each end one line, so
/// a LF right after a CR is passed over.
class LineEnds {
 public:
  /// For a reader that takes one character at a time: true when `code` is
  /// the LF of a CR LF pair, to be passed over. Any other code is taken.
  bool PassOver(int code) {
    const bool second_of_pair = after_carriage_return_ && code == text::kLineFeed;
    after_carriage_return_ = code == text::kCarriageReturn;
    return second_of_pair;
  }
  /// Whether a LF that comes next is passed over.
  bool pending() const { return after_carriage_return_; }
  /// A line, found by a reader of its own, ended with `code`: LF or CR.
  void Ended(int code) { after_carriage_return_ = code == text::kCarriageReturn; }
  /// What came next was not the awaited LF, or it has been passed over.
  void Forget() { after_carriage_return_ = false; }

 private:
  bool after_carriage_return_ = false;
};

}  // namespace console
