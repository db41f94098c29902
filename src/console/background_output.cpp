#include "console/background_output.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace console {

namespace {

// Openings and closings under way in the process.
std::atomic<int> busy{0};

// The worker threads take no signal of the process: the program's own
// thread handles them, and the threads the worker starts (an audio thread,
// a sound server's client threads) inherit the block.
void BlockAllSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

// Runs job on a detached thread of its own; true when it ended within waitNs.
template <typename Job>
bool RunAndWait(Job job, std::uint64_t waitNs) {
  struct Done {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  auto done = std::make_shared<Done>();
  ++busy;
  std::thread([done, job = std::move(job)]() mutable {
    BlockAllSignals();
    job();
    std::lock_guard lock(done->m);
    done->done = true;
    --busy;
    done->cv.notify_all();
  }).detach();
  std::unique_lock lock(done->m);
  return done->cv.wait_for(lock, std::chrono::nanoseconds(waitNs), [&] { return done->done; });
}

}  // namespace

struct BackgroundOutput::State {
  std::mutex m;
  bool ended = false;      // the opening returned
  bool abandoned = false;  // closed before the opening returned
  std::uint64_t closeWaitNs = 0;
  std::unique_ptr<ToneOutput> output;
  std::optional<TimelineEvent> inForce;  // kept until the device opens
  // Set (with output) once the device is open; then output is the
  // program's alone and is used without the lock.
  std::atomic<bool> open{false};
};

std::unique_ptr<ToneOutput> BackgroundOutput::Open(ToneOutputOpener open, std::uint64_t waitNs,
                                                   std::uint64_t closeWaitNs) {
  auto state = std::make_shared<State>();
  state->closeWaitNs = closeWaitNs;
  const bool ended = RunAndWait(
      [state, open = std::move(open)] {
        std::unique_ptr<ToneOutput> output = open ? open() : nullptr;
        std::unique_lock lock(state->m);
        state->ended = true;
        if (state->abandoned) {
          lock.unlock();
          if (output) output->Close();
          return;
        }
        if (!output) return;
        if (state->inForce) output->Post(*state->inForce);
        state->inForce.reset();
        state->output = std::move(output);
        state->open.store(true, std::memory_order_release);
      },
      waitNs);
  if (ended && !state->open.load(std::memory_order_acquire)) return nullptr;
  return std::unique_ptr<ToneOutput>(new BackgroundOutput(std::move(state)));
}

BackgroundOutput::~BackgroundOutput() { Close(); }

bool BackgroundOutput::Post(const TimelineEvent& event) {
  if (!state_) return false;
  if (!state_->open.load(std::memory_order_acquire)) {
    std::lock_guard lock(state_->m);
    if (!state_->open.load(std::memory_order_relaxed)) {
      state_->inForce = event;
      return true;
    }
  }
  return state_->output->Post(event);
}

bool BackgroundOutput::Heard() const {
  return state_ && state_->open.load(std::memory_order_acquire);
}

void BackgroundOutput::Close() {
  if (!state_) return;
  std::shared_ptr<State> state = std::move(state_);
  if (!state->open.load(std::memory_order_acquire)) {
    std::unique_lock lock(state->m);
    if (!state->open.load(std::memory_order_relaxed)) {
      // The opening closes what it opens, whenever it returns.
      state->abandoned = true;
      return;
    }
  }
  CloseInBackground(std::move(state->output), state->closeWaitNs);
}

bool BackgroundOutput::Busy() { return busy.load() > 0; }

void CloseInBackground(std::unique_ptr<ToneOutput> output, std::uint64_t waitNs) {
  if (!output) return;
  std::shared_ptr<ToneOutput> shared(std::move(output));
  RunAndWait([shared] { shared->Close(); }, waitNs);
}

}  // namespace console
