// Figures of the history of the run.
//
// BM_HistoryMemory: the program memory the history holds at its full length
// of 1000 steps, every step of the largest kind there is: six String rows
// whose 80-character values all change (two lines each, the notes' limit of
// twelve), a statement text of the longest kept length. Counters: bytes
// (taken from the allocator, before against after), per_step, and estimate
// (the history's own count of what it holds).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <string>

#include "lesson/history.h"
#include "lesson/vartable.h"
#include "lessons/lessons.h"
#include "screen/shellstate.h"

namespace {

constexpr int kLength = 255;
std::array<std::array<std::uint8_t, 1 + kLength>, kVarSlots> Rows{};

void FillRows(int step) {
  for (int r = 0; r < kVarSlots; ++r) {
    Rows[r][0] = kLength;
    for (int i = 1; i <= kLength; ++i) Rows[r][i] = static_cast<std::uint8_t>('A' + (step + r + i) % 26);
  }
}

void FillHistory() {
  for (std::size_t step = 0; step < kHistoryLength; ++step) {
    FillRows(static_cast<int>(step));
    BeginHistoryStep(std::string(kHistoryLineLength, 'S'), 1);
    FillRows(static_cast<int>(step) + 1);
    EndHistoryStep();
  }
}

void BM_HistoryMemory(benchmark::State& state) {
  Shell.factsOf = &LessonFactsOf;
  Shell.LessonNumber = 1;  // a lesson with steps
  ClearVarSlots();
  for (int r = 1; r <= kVarSlots; ++r)
    DeclareStringVar(r, "Row" + std::to_string(r), &Rows[r - 1], kLength);
  std::size_t bytes = 0;
  for (auto _ : state) {
    ClearHistory();
    const std::size_t before = mallinfo2().uordblks;
    FillHistory();
    bytes = mallinfo2().uordblks - before;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["per_step"] = static_cast<double>(bytes) / kHistoryLength;
  state.counters["estimate"] = static_cast<double>(HistoryBytes());
  state.counters["notes"] = static_cast<double>(History.entries.back().notes.size());
  ClearHistory();
  ClearVarSlots();
  Shell.LessonNumber = 0;
}
BENCHMARK(BM_HistoryMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
