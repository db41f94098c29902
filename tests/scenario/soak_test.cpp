// A random-key soak of the whole program: every lesson of the course, one
// after the other, gets two thousand keys of a fixed-seed mix; the run
// fails on a crash, a lesson that does not open or that F10 does not leave,
// virtual time that runs away, a key script the program stops reading, a
// fatal stop, and (in the sanitizer build) a leak or a bad access.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lessons/lessons.h"
#include "shell/startup.h"
#include "support/key_soak.h"
#include "support/run_dir.h"

namespace {

constexpr std::uint32_t kSeed = 20261222;
constexpr int kKeysPerLesson = 2000;

std::vector<soak::LessonPlan> RandomPlan(std::uint32_t seed, int keysPerLesson) {
  std::mt19937 rng(seed);
  const auto& mix = soak::KeyMix();
  std::vector<soak::LessonPlan> plan;
  for (int n = 1; n <= 28; ++n) {
    if (!LessonProcedure(n)) continue;
    soak::LessonPlan lesson{n, {}};
    for (int i = 0; i < keysPerLesson; ++i) {
      soak::Press p = mix[rng() % mix.size()];
      // Mostly the pace of typing; now and then a key right after the last.
      p.gapMs = rng() % 4 == 0 ? 1 + rng() % 20 : 60 + rng() % 400;
      lesson.keys.push_back(p);
    }
    plan.push_back(std::move(lesson));
  }
  return plan;
}

TEST(Soak, EveryLessonTakesRandomKeysAndF10LeavesIt) {
  soak::RunFolder folder(RunDir() / "NIMBO.HLP");

  const std::vector<soak::LessonPlan> plan = RandomPlan(kSeed, kKeysPerLesson);
  soak::SoakHost host(plan);
  std::ostringstream out;
  try {
    ::setenv("NIMBO_PROGRESS", "off", 1);  // no progress kept in the home folder
    RunProgram(host, out);
  } catch (const soak::SoakFault& fault) {
    FAIL() << fault.what() << " after " << host.KeysTyped() << " keys";
  } catch (const console::ScriptExhausted&) {
    FAIL() << "the program waited for a key the soak did not give";
  }
  EXPECT_EQ(out.str(), "") << "a fatal stop after " << host.KeysTyped() << " keys:\n"
                           << host.ScreenAtLastKey();
  EXPECT_TRUE(host.Finished()) << "the program ended before the soak after "
                               << host.KeysTyped() << " keys:\n" << host.ScreenAtLastKey();
  EXPECT_EQ(host.LessonsLeft(), static_cast<int>(plan.size()));
}

}  // namespace
