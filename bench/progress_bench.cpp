// The progress file at its largest: all 28 lessons opened, run to the end,
// every statement of a 25-item menu used and ten questions each answered.
// Its size, its text form and reading back, and one whole write (lock,
// read, merge, temporary file, fsync, rename) in a temporary folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "lesson/progress.h"
#include "lesson/progressdata.h"
#include "screen/shellstate.h"

namespace {

ProgressData Full() {
  ProgressData d;
  d.lastLesson = 28;
  for (int n = 1; n <= kProgressLessons; ++n) {
    LessonProgress& l = d.Lesson(n);
    l.opened = 123;
    l.date = 20270102;
    l.steps = 12345;
    l.finished = true;
    l.used = (1u << kProgressMenuItems) - 1;
    for (QuestionProgress& q : l.questions) q = {QuestionResult::kLater, 12, true};
  }
  return d;
}

void BM_FormatAndParseFullProgress(benchmark::State& state) {
  const ProgressData full = Full();
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = FormatProgress(full);
    ProgressData back;
    benchmark::DoNotOptimize(ParseProgress(text, back));
    size = text.size();
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_FormatAndParseFullProgress)->Unit(benchmark::kMicrosecond);

// One write of the learner's progress after a question was answered.
void BM_WriteFullProgress(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "nimbo-progress-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::setenv("XDG_STATE_HOME", pattern.c_str(), 1);
  ::unsetenv("NIMBO_PROGRESS");
  ResetProgressState();
  StartProgress();
  Progress.mine = Full();
  SyncProgress();
  Shell.LessonNumber = 7;
  for (auto _ : state) {
    NoteWrongAnswer(3);
    if (!SyncProgress()) state.SkipWithError("the write failed");
  }
  ResetProgressState();
  Shell = ShellState{};
  fs::remove_all(pattern);
}
BENCHMARK(BM_WriteFullProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
