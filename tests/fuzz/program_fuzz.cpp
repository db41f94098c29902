// Fuzz target: the whole program on the headless host, one lesson driven
// by a key script made from the input: the first byte picks the lesson
// (its low seven bits) and whether the run folder holds scratch files of
// the learner's own (its top bit: TEMP.TXT and TEMP.TYP with the script's
// bytes, as the file lessons find them), every further byte one key of the
// soak's key mix and the time before it.
// Besides the sanitizers, the soak host's checks hold: the lesson opens,
// F10 leaves it, Alt-X ends the program, virtual time never runs away, and
// no fatal stop ends the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "lessons/lessons.h"
#include "shell/startup.h"
#include "support/key_soak.h"

namespace {

std::vector<int> CourseLessons() {
  std::vector<int> lessons;
  for (int n = 1; n <= 28; ++n)
    if (LessonProcedure(n)) lessons.push_back(n);
  return lessons;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::vector<int> lessons = CourseLessons();
  static constexpr unsigned kGaps[] = {1, 60, 200, 450};
  const auto& mix = soak::KeyMix();
  soak::LessonPlan plan{lessons[(data[0] & 0x7F) % lessons.size()], {}};
  for (std::size_t i = 1; i < size; ++i) {
    soak::Press p = mix[data[i] % mix.size()];
    p.gapMs = kGaps[(data[i] / mix.size()) % 4];
    plan.keys.push_back(p);
  }

  soak::RunFolder folder(NIMBO_RUN_DIR "/NIMBO.HLP");
  if (data[0] & 0x80) {
    for (const char* name : {"TEMP.TXT", "TEMP.TYP"}) {
      std::ofstream file(name, std::ios::binary);
      file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
  }
  soak::SoakHost host({plan});
  std::ostringstream out;
  try {
    ::setenv("NIMBO_PROGRESS", "off", 1);  // no progress kept in the home folder
    RunProgram(host, out);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    std::abort();
  }
  if (!out.str().empty() || !host.Finished()) {
    std::fprintf(stderr, "the run ended early after %zu keys: %s\n%s", host.KeysTyped(),
                 out.str().c_str(), host.ScreenAtLastKey().c_str());
    std::abort();
  }
  return 0;
}
