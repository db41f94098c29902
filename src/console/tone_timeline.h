// The tone timeline: the speaker's changes on their way from the program's
// thread to the audio thread. One writer (the program) and one reader (the
// audio callback) share a ring of fixed size: no lock, no allocation after
// construction, so the audio thread never waits for the program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace console {

// From program time ns (nanoseconds of the speaker's clock) on, a tone of hz;
// hz 0 is silence. resync marks the first change after the program's clock
// was set to the real clock again: a moment where the audio may be brought
// back to its planned latency without moving a tone that belongs to a run of
// closely timed ones.
struct TimelineEvent {
  std::uint64_t ns = 0;
  std::uint32_t hz = 0;
  bool resync = false;
};

class ToneTimeline {
 public:
  // Room for the densest run the course makes (a glide of a few thousand
  // tone changes a few microseconds apart) plus the latency of the audio.
  static constexpr std::size_t kCapacity = std::size_t{1} << 15;

  ToneTimeline() : slots_(std::make_unique<TimelineEvent[]>(kCapacity)) {}
  ToneTimeline(const ToneTimeline&) = delete;
  ToneTimeline& operator=(const ToneTimeline&) = delete;

  // Writer side. False when the ring is full (the event is not taken).
  bool Post(const TimelineEvent& event) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
    slots_[tail % kCapacity] = event;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Reader side: the oldest event not yet taken, or nullptr. The pointer
  // stays valid until Pop().
  const TimelineEvent* Peek() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[head % kCapacity];
  }
  void Pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  // How many events the reader has taken since construction.
  std::size_t Taken() const { return head_.load(std::memory_order_acquire); }

 private:
  std::unique_ptr<TimelineEvent[]> slots_;
  alignas(64) std::atomic<std::size_t> head_{0};  // next to read
  alignas(64) std::atomic<std::size_t> tail_{0};  // next to write
};

}  // namespace console
