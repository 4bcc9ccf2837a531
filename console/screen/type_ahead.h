#pragma once

#include "text/control_codes.h"

namespace console {

/// Keys typed before the console asks for them, held in order, up to 64.
class TypeAhead {
 public:
  static constexpr int kCapacity = 64;

  /// Keys the line editor would ignore: they need no room anywhere.
  static bool Ignored(int key) { return key < 32 && key != text::kBackspace && key != text::kCarriageReturn; }

  /// False when the key finds no room: it waits elsewhere, and what
  /// follows it, until the type-ahead has been taken.
  bool Push(int key) {
    if (Ignored(key)) return true;
    if (count_ == kCapacity) return false;
    keys_[(first_ + count_++) % kCapacity] = key;
    return true;
  }
  int Pop() {
    const int key = keys_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return key;
  }
  bool empty() const { return count_ == 0; }

 private:
  int keys_[kCapacity] = {};
  int first_ = 0;
  int count_ = 0;
};

}  // namespace console
