/*
 * A growing character array on malloc'd memory, whose appends report a lack of memory by returning
 * false.
 */
#include "console/screen/paste_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace console {

PasteBuffer::~PasteBuffer() { std::free(chars_); }

bool PasteBuffer::MakeRoom(std::size_t count) {
  if (count <= capacity_ - size_) return true;
  // Doubling, so that a paste taken key by key is copied a few times only.
  const std::size_t capacity = std::max({size_ + count, 2 * capacity_, std::size_t{256}});
  void* const chars = std::realloc(chars_, capacity);
  // A failed realloc leaves the old block as it was, so chars_ still owns it and what is held
  // stays.
  if (chars == nullptr) return false;
  chars_ = static_cast<Char*>(chars);
  capacity_ = capacity;
  return true;
}

bool PasteBuffer::Append(Char character) {
  if (!MakeRoom(1)) return false;
  chars_[size_++] = character;
  return true;
}

bool PasteBuffer::Append(PasteBuffer& other) {
  if (other.size_ == 0) return true;  // an empty buffer may have no memory to copy from
  // Nothing is held here, so the other's block is taken over without copying; Release then frees
  // the one this buffer had.
  if (size_ == 0) {
    std::swap(chars_, other.chars_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    other.Release();
    return true;
  }
  const bool room = MakeRoom(other.size_);
  if (room) {
    std::memcpy(chars_ + size_, other.chars_, other.size_);
    size_ += other.size_;
  }
  // Emptied even when there was no room: the other's characters are then gone.
  other.Release();
  return room;
}

void PasteBuffer::DropFront(std::size_t count) {
  count = std::min(count, size_);
  if (count == 0) return;
  // The two ranges may overlap, which memcpy does not allow.
  std::memmove(chars_, chars_ + count, size_ - count);
  size_ -= count;
}

void PasteBuffer::Release() {
  std::free(chars_);
  chars_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

}  // namespace console
