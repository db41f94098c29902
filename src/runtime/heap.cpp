#include "runtime/heap.h"

#include <algorithm>

HeapState Heap;

void ResetHeapState() {
  // Blocks still alive keep their bytes counted against the fresh state's
  // budget only while they live; a reset is done when none are held.
  Heap = HeapState{};
}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    other.size_ = 0;
  }
  return *this;
}

bool HeapBlock::Allocate(std::size_t size) {
  Release();
  if (size > MaxAvail()) return false;
  if (Heap.placed && Heap.placedSize == size) {
    bytes_ = std::move(Heap.placed);
    Heap.placedSize = 0;
    std::fill_n(bytes_.get(), size, std::uint8_t{0});
  } else {
    bytes_ = std::make_unique<std::uint8_t[]>(size);
  }
  size_ = size;
  Heap.used += size;
  return true;
}

void HeapBlock::Release() {
  if (!bytes_) return;
  bytes_.reset();
  Heap.used = Heap.used >= size_ ? Heap.used - size_ : 0;
  size_ = 0;
}

std::size_t MaxAvail() {
  return Heap.capacity > Heap.used ? Heap.capacity - Heap.used : 0;
}
