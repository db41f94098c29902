// The speaker's clock and its hand-over of tone changes, on a clock the test
// moves: no drift over a thousand Delay(1), catching up after a wait, the cost
// of a tone change and the bound of its lead, when the device is opened,
// closing, a full hand-over; an output that opens on a thread of its own;
// and the choice of sound (NIMBO_SOUND, SSH).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "console/background_output.h"
#include "console/sound_choice.h"
#include "console/speaker.h"

namespace {

using console::Speaker;
using console::TimelineEvent;

constexpr std::uint64_t kMs = 1'000'000;

// Real time that moves only when slept on (waking `late` after the
// deadline) or when the test says so.
class TestClock final : public console::SpeakerClock {
 public:
  std::uint64_t Now() override { return now; }
  void SleepUntil(std::uint64_t ns) override {
    if (ns > now) now = ns + late;
    ++sleeps;
  }
  std::uint64_t now = 5'000 * kMs;
  std::uint64_t late = 0;
  int sleeps = 0;
};

struct Played {
  std::vector<TimelineEvent> events;
  bool full = false;
  bool closed = false;
};

class TestOutput final : public console::ToneOutput {
 public:
  explicit TestOutput(Played& played) : played_(played) {}
  bool Post(const TimelineEvent& event) override {
    if (played_.full) return false;
    played_.events.push_back(event);
    return true;
  }
  void Close() override { played_.closed = true; }

 private:
  Played& played_;
};

struct SpeakerTest : ::testing::Test {
  TestClock clock;
  Played played;
  int opened = 0;
  bool deviceThere = true;
  std::uint64_t openTakes = 0;
  Speaker speaker{clock, [this]() -> std::unique_ptr<console::ToneOutput> {
                    ++opened;
                    clock.now += openTakes;
                    if (!deviceThere) return nullptr;
                    return std::make_unique<TestOutput>(played);
                  }};
  // What a host does with Delay: sleep until its deadline.
  void Wait(unsigned ms) { clock.SleepUntil(speaker.Delay(ms)); }
};

TEST_F(SpeakerTest, AThousandDelaysOfOneMillisecondDoNotDrift) {
  clock.late = 300'000;  // every wake-up 0.3 ms late
  speaker.Tone(440);
  const std::uint64_t start = played.events.at(0).ns;
  for (int i = 0; i < 1000; ++i) {
    speaker.Tone(i % 2 ? 440 : 880);
    Wait(1);
  }
  speaker.Silence();
  // Each deadline is the last plus 1 ms and the tone changes' cost: the
  // lateness of the wake-ups is not added up.
  EXPECT_EQ(played.events.back().ns, start + 1001 * Speaker::kToneChangeNs + 1000 * kMs);
  EXPECT_LE(clock.now, played.events.back().ns + clock.late);
  for (std::size_t i = 2; i < played.events.size(); ++i)
    EXPECT_EQ(played.events[i].ns - played.events[i - 1].ns, kMs + Speaker::kToneChangeNs) << i;
}

TEST_F(SpeakerTest, TheClockCatchesUpAfterAWaitOnly) {
  speaker.Tone(440);
  Wait(10);
  speaker.Silence();
  const std::uint64_t program = speaker.ProgramNs();
  // Behind the real clock by less than the slack: kept (no catch-up).
  clock.now = program + Speaker::kCatchUpSlackNs - kMs;
  speaker.Tone(500);
  EXPECT_EQ(played.events.back().ns, program);
  EXPECT_FALSE(played.events.back().resync);
  // A wait for a key of 5 s: the next change is stamped with the real time
  // and marked, and the delays count from there.
  clock.now += 5'000 * kMs;
  const std::uint64_t keyPressed = clock.now;
  speaker.Silence();
  EXPECT_EQ(played.events.back().ns, keyPressed);
  EXPECT_TRUE(played.events.back().resync);
  EXPECT_EQ(speaker.Delay(100), keyPressed + Speaker::kToneChangeNs + 100 * kMs);
  speaker.Tone(600);
  EXPECT_FALSE(played.events.back().resync);
}

TEST_F(SpeakerTest, ACatchUpInADelayMarksTheNextChange) {
  speaker.Tone(440);
  speaker.Silence();
  clock.now += 2'000 * kMs;
  const std::uint64_t deadline = speaker.Delay(50);
  EXPECT_EQ(deadline, clock.now + 50 * kMs);
  clock.SleepUntil(deadline);
  speaker.Tone(300);
  EXPECT_EQ(played.events.back().ns, deadline);
  EXPECT_TRUE(played.events.back().resync);
}

TEST_F(SpeakerTest, ToneChangesWithoutAPauseCostAFewMicrosecondsEach) {
  // A glide of 2000 changes: 10 ms of program time, no waiting.
  for (unsigned hz = 2000; hz < 4000; ++hz) speaker.Tone(hz);
  ASSERT_EQ(played.events.size(), 2000u);
  EXPECT_EQ(played.events.back().ns - played.events.front().ns, 1999 * Speaker::kToneChangeNs);
  EXPECT_EQ(clock.sleeps, 0);
  // A far longer run waits for the real clock rather than run away from it.
  for (int i = 0; i < 100'000; ++i) speaker.Tone(1000 + i % 7);
  EXPECT_GT(clock.sleeps, 0);
  EXPECT_LE(speaker.ProgramNs(), clock.now + Speaker::kMaxLeadNs + Speaker::kToneChangeNs);
  EXPECT_EQ(played.events.back().ns - played.events.front().ns,
            (played.events.size() - 1) * Speaker::kToneChangeNs);
}

TEST_F(SpeakerTest, TheDeviceOpensOnTheFirstAudibleToneBeforeItIsStamped) {
  openTakes = 80 * kMs;
  speaker.Silence();
  Wait(5);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(speaker.Playing());
  const std::uint64_t asked = clock.now;
  speaker.Tone(440);
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(played.events.size(), 1u);
  // The opening's 80 ms are caught up: the tone starts when the device is there.
  EXPECT_EQ(played.events[0].ns, asked + openTakes);
  speaker.Tone(880);
  EXPECT_EQ(opened, 1);
}

TEST_F(SpeakerTest, ARefusedDeviceIsAskedForOnceAndTimingStaysExact) {
  deviceThere = false;
  const std::uint64_t start = clock.now;
  for (int i = 0; i < 50; ++i) {
    speaker.Tone(440);
    Wait(10);
    speaker.Silence();
  }
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(speaker.Playing());
  EXPECT_EQ(speaker.ProgramNs(), start + 500 * kMs + 100 * Speaker::kToneChangeNs);
  speaker.Close();
  speaker.Tone(440);
  EXPECT_EQ(opened, 1);
}

TEST_F(SpeakerTest, CloseSilencesATone) {
  speaker.Tone(440);
  Wait(20);
  speaker.Close();
  EXPECT_TRUE(played.closed);
  ASSERT_EQ(played.events.size(), 2u);
  EXPECT_EQ(played.events[1].hz, 0u);
  EXPECT_EQ(played.events[1].ns, played.events[0].ns + Speaker::kToneChangeNs + 20 * kMs);
  EXPECT_FALSE(speaker.Playing());
  // A new run opens the device again.
  speaker.Tone(300);
  EXPECT_EQ(opened, 2);
}

TEST_F(SpeakerTest, AChangeThatFoundTheHandOverFullIsSentLater) {
  speaker.Tone(440);
  played.full = true;
  speaker.Silence();  // lost for now
  played.full = false;
  Wait(5);
  ASSERT_EQ(played.events.size(), 2u);
  EXPECT_EQ(played.events[1].hz, 0u);
  EXPECT_EQ(played.events[1].ns, played.events[0].ns + 2 * Speaker::kToneChangeNs);
}

// An opening the test lets end when it says.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void Open() {
    std::lock_guard lock(m);
    open = true;
    cv.notify_all();
  }
  void Wait() {
    std::unique_lock lock(m);
    cv.wait(lock, [this] { return open; });
  }
};

// Waits (up to 10 s) until check() holds.
template <typename Check>
bool Eventually(Check check) {
  for (int i = 0; i < 10'000 && !check(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return check();
}

constexpr std::uint64_t kOpenWait = 20 * kMs;

TEST(BackgroundOutput, AnOpeningThatHangsHoldsNobodyAndItsToneInForceSoundsOnceOpen) {
  auto gate = std::make_shared<Gate>();
  auto played = std::make_shared<Played>();
  const auto asked = std::chrono::steady_clock::now();
  auto output = console::BackgroundOutput::Open(
      [gate, played]() -> std::unique_ptr<console::ToneOutput> {
        gate->Wait();
        return std::make_unique<TestOutput>(*played);
      },
      kOpenWait, kOpenWait);
  ASSERT_NE(output, nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::nanoseconds(kOpenWait));
  EXPECT_TRUE(console::BackgroundOutput::Busy());
  // Changes while the device is not there: taken at once, not heard.
  for (std::uint32_t i = 0; i < 100'000; ++i) EXPECT_TRUE(output->Post({i, 200 + i % 50, false}));
  EXPECT_FALSE(output->Heard());
  gate->Open();
  ASSERT_TRUE(Eventually([&] { return output->Heard(); }));
  // The change in force is handed over as the device opens; later ones follow.
  output->Post({200'000, 0, false});
  ASSERT_EQ(played->events.size(), 2u);
  EXPECT_EQ(played->events[0].ns, 99'999u);
  EXPECT_EQ(played->events[0].hz, 200u + 99'999 % 50);
  EXPECT_EQ(played->events[1].hz, 0u);
  output->Close();
  EXPECT_TRUE(played->closed);
  EXPECT_TRUE(Eventually([] { return !console::BackgroundOutput::Busy(); }));
}

TEST(BackgroundOutput, ClosingWhileItOpensReturnsAndTheDeviceIsClosedWhenItComes) {
  auto gate = std::make_shared<Gate>();
  auto played = std::make_shared<Played>();
  auto output = console::BackgroundOutput::Open(
      [gate, played]() -> std::unique_ptr<console::ToneOutput> {
        gate->Wait();
        return std::make_unique<TestOutput>(*played);
      },
      kOpenWait, kOpenWait);
  ASSERT_NE(output, nullptr);
  output->Post({1, 440, false});
  output->Close();
  output.reset();
  gate->Open();
  EXPECT_TRUE(Eventually([&] { return played->closed; }));
  EXPECT_TRUE(played->events.empty());
}

TEST(BackgroundOutput, AClosingThatHangsIsLeftToItsThread) {
  auto gate = std::make_shared<Gate>();
  auto closed = std::make_shared<std::atomic<bool>>(false);
  struct HangingClose final : console::ToneOutput {
    std::shared_ptr<Gate> gate;
    std::shared_ptr<std::atomic<bool>> closed;
    bool Post(const TimelineEvent&) override { return true; }
    void Close() override {
      gate->Wait();
      *closed = true;
    }
  };
  auto output = console::BackgroundOutput::Open(
      [&]() -> std::unique_ptr<console::ToneOutput> {
        auto o = std::make_unique<HangingClose>();
        o->gate = gate;
        o->closed = closed;
        return o;
      },
      10'000 * kMs, kOpenWait);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(output->Heard());
  output->Close();
  EXPECT_FALSE(*closed);
  EXPECT_TRUE(console::BackgroundOutput::Busy());
  gate->Open();
  EXPECT_TRUE(Eventually([&] { return closed->load(); }));
  EXPECT_TRUE(Eventually([] { return !console::BackgroundOutput::Busy(); }));
}

TEST(BackgroundOutput, NoDeviceWithinTheWaitIsNoOutput) {
  EXPECT_EQ(console::BackgroundOutput::Open([] { return std::unique_ptr<console::ToneOutput>(); },
                                            10'000 * kMs, kOpenWait),
            nullptr);
}

TEST(SoundChoice, NimboSoundDecidesElseSilentOverSsh) {
  const struct {
    const char* nimboSound;
    bool remote, wanted;
  } cases[] = {
      {nullptr, false, true}, {nullptr, true, false}, {"on", true, true},   {"on", false, true},
      {"off", false, false},  {"off", true, false},   {"", true, false},    {"", false, true},
      {"ON", true, false},    {"yes", false, true},   {"1", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(console::SoundWanted(c.nimboSound, c.remote), c.wanted)
        << (c.nimboSound ? c.nimboSound : "(unset)") << " remote " << c.remote;
}

}  // namespace
