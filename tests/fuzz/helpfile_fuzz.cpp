// Fuzz target: the help file reader over any NIMBO.HLP, with the readers
// of its blocks on the headless host: the main menus' help, a lesson's
// introduction text, its help viewer (paging, the ends, the export to a
// file) and its questions dialog. The first input byte picks the lesson,
// the second the keys; the rest is the help file.
//
// Besides the sanitizers: a run either ends at start-up (a refused file) or
// on a read error with its message, or gets through every key and ends
// with Alt-X.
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

using soak::Press;

std::vector<int> CourseLessons() {
  std::vector<int> lessons;
  for (int n = 1; n <= 28; ++n)
    if (LessonProcedure(n)) lessons.push_back(n);
  return lessons;
}

Press Scan(std::uint8_t s) { return {s, true}; }
Press Char(std::uint8_t c) { return {c, false}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const std::vector<int> lessons = CourseLessons();
  const int lesson = lessons[data[0] % lessons.size()];
  const std::uint8_t choice = data[1];

  soak::RunFolder folder("");
  {
    std::ofstream file("NIMBO.HLP", std::ios::binary);
    file.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  }
  // The main menus' help, paged to its end and back.
  std::vector<Press> prelude = {Scan(soak::kScanF1), Scan(soak::kScanPgDn), Scan(soak::kScanEnd),
                                Scan(soak::kScanPgUp), Char(27)};
  std::vector<Press> keys = {Char(' ')};  // starts the example after the introduction
  // The lesson's help: down, paged, to the end, up; exported when asked.
  keys.insert(keys.end(), {Scan(soak::kScanF1), Scan(soak::kScanDown), Scan(soak::kScanPgDn),
                           Scan(soak::kScanPgDn), Scan(soak::kScanEnd), Scan(soak::kScanUp),
                           Scan(soak::kScanPgUp), Scan(soak::kScanHome)});
  if (choice & 1) keys.push_back(Scan(soak::kScanF2));
  keys.push_back(Char(27));
  // The questions: answers by letter, a wrong one, the next question.
  keys.push_back(Scan(soak::kScanAltQ));
  for (int q = 0; q < 1 + (choice >> 1) % 4; ++q)
    keys.insert(keys.end(), {Char(static_cast<std::uint8_t>('A' + (choice + q) % 5)), Char(13),
                             Char('B'), Char(13), Scan(soak::kScanDown)});
  keys.push_back(Char(27));
  if (choice & 0x40) keys.push_back(Scan(soak::kScanAltR));  // the introduction again

  soak::SoakHost host({{lesson, keys}}, prelude);
  std::ostringstream out;
  try {
    ::setenv("NIMBO_PROGRESS", "off", 1);  // no progress kept in the home folder
    RunProgram(host, out);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    std::abort();
  }
  // A file refused at start-up shows its box and ends the program; one
  // that opened must carry the run to its end or stop it with a message.
  if (out.str().empty() && !host.Finished() && host.LessonsOpened() > 0) {
    std::fprintf(stderr, "the run ended early without a message after %zu keys:\n%s",
                 host.KeysTyped(), host.ScreenAtLastKey().c_str());
    std::abort();
  }
  return 0;
}
