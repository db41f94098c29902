// The program's memory for run-time blocks (window buffers, the screen
// scratch buffer, the list and tree nodes of the lessons).
//
// Blocks come from the C++ heap, but the amount the program may hold is a
// budget of its own, so that "not enough memory" is a detectable, testable
// condition as on the machine the course was written for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct HeapState {
  std::size_t capacity = 400 * 1024;  // bytes the program may hold at once
  std::size_t used = 0;
  // A block put here is the one the next Allocate of its size takes instead
  // of a new one, so that a test decides where that block lies.
  std::unique_ptr<std::uint8_t[]> placed;
  std::size_t placedSize = 0;
};
extern HeapState Heap;

void ResetHeapState();

// A block of the budget; releases its bytes when destroyed or reset.
class HeapBlock {
 public:
  HeapBlock() = default;
  HeapBlock(HeapBlock&& other) noexcept { *this = std::move(other); }
  HeapBlock& operator=(HeapBlock&& other) noexcept;
  ~HeapBlock() { Release(); }

  // Takes size bytes; false (and nothing taken) when the budget lacks them.
  bool Allocate(std::size_t size);
  void Release();

  std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return bytes_ != nullptr; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

// The largest block that can be had now.
std::size_t MaxAvail();
