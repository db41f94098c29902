// Fuzz target: the settings-marker scan and the settings block over any
// program file. The input is [flags][colour target][attribute][lesson] and
// the tail of the file. The file, as NIMBO.EXE of the run folder, is the
// program file of a whole run on the headless host: its block (any bytes)
// colours the menus, the colour set-up and a lesson with the address, hex
// and binary columns switched; the settings are saved when the flags ask.
//
// Besides the sanitizers: a marker found is a whole marker; a marker after
// a zero byte, as the build's trailer puts it, is always found (it or one
// before it); the run gets through its keys; and after a save the file
// gives back the block the program held.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/helpfile.h"
#include "lessons/lessons.h"
#include "shell/settings.h"
#include "shell/settingsblock.h"
#include "shell/settingstrailer.h"
#include "shell/startup.h"
#include "support/key_soak.h"

namespace {

using soak::Press;

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

std::vector<int> CourseLessons() {
  std::vector<int> lessons;
  for (int n = 1; n <= 28; ++n)
    if (LessonProcedure(n)) lessons.push_back(n);
  return lessons;
}

Press Scan(std::uint8_t s) { return {s, true}; }
Press Char(std::uint8_t c) { return {c, false}; }
void Down(std::vector<Press>& keys, int times) {
  keys.push_back(Scan(soak::kScanHome));
  for (int i = 0; i < times; ++i) keys.push_back(Scan(soak::kScanDown));
  keys.push_back(Char(13));
}

void CheckScan(const std::uint8_t* bytes, std::size_t size) {
  const std::string marker = SettingsMarker();
  const long found = FindSettingsMarker(bytes, size, 1000);
  if (found >= 0) {
    const auto at = static_cast<std::size_t>(found - 1000);
    Require(at + marker.size() <= size &&
                std::string(reinterpret_cast<const char*>(bytes) + at, marker.size()) == marker,
            "the scan gave a place that holds no marker");
  }
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const std::size_t trailer = text.find('\0' + marker);
  if (trailer != std::string::npos)
    Require(found >= 0 && found - 1000 <= static_cast<long>(trailer) + 1,
            "the scan missed a marker after a zero byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static const std::vector<int> lessons = CourseLessons();
  const std::uint8_t flags = data[0];
  const int target = data[1] % 13, attribute = data[2] % 6;
  const int lesson = lessons[data[3] % lessons.size()];
  const std::uint8_t* file = data + 4;
  const std::size_t fileSize = size - 4;
  CheckScan(file, fileSize);

  soak::RunFolder folder(NIMBO_RUN_DIR "/NIMBO.HLP");
  {
    std::ofstream out(kProgramFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file), static_cast<std::streamsize>(fileSize));
  }
  // Режимы → Устан. Цветов → the target → the attribute: the palette, a
  // colour moved to and taken (or left with Esc); back in Режимы, the hex
  // and binary columns switched and, when asked, the settings saved.
  std::vector<Press> prelude;
  Down(prelude, 3);
  Down(prelude, 0);
  Down(prelude, target);
  Down(prelude, attribute);
  for (int i = 0; i < (flags & 7); ++i)
    prelude.push_back(Scan(i % 2 ? soak::kScanRight : soak::kScanDown));
  prelude.push_back(Char(flags & 8 ? 13 : 27));
  prelude.push_back(Char(27));
  prelude.push_back(Char(27));
  Down(prelude, 2);
  const bool save = flags & 16;
  if (save) Down(prelude, 3);
  std::vector<Press> keys = {Char(' '), Scan(soak::kScanDown), Char(13), Char('7'), Char(13),
                             Scan(soak::kScanDown), Char(13)};

  soak::SoakHost host({{lesson, keys}}, prelude);
  std::ostringstream out;
  try {
    ::setenv("NIMBO_PROGRESS", "off", 1);  // no progress kept in the home folder
    RunProgram(host, out, kProgramFileName);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    std::abort();
  }
  if (!out.str().empty() || !host.Finished()) {
    std::fprintf(stderr, "the run ended early after %zu keys: %s\n%s", host.KeysTyped(),
                 out.str().c_str(), host.ScreenAtLastKey().c_str());
    std::abort();
  }
  if (save) {
    const SettingsBlock held = SavedSettings;
    if (LoadSettingsFromProgramFile(kProgramFileName))
      Require(SettingsToBytes(SavedSettings) == SettingsToBytes(held),
              "the saved block does not come back");
  }
  return 0;
}
