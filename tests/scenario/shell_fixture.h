// The whole program run in-process on the headless host: a key script in,
// checks at the points where the program waits, the fatal line out.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "shell/startup.h"
#include "support/run_dir.h"
#include "support/scan_codes.h"
#include "support/screen_probe.h"

namespace shelltest {

// Scan codes of the extended keys the scenarios press.
// Each scenario runs in a fresh current directory holding the course's help
// file, as the program runs in its run folder.
class ShellScenario : public testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    home = fs::current_path();
    // A fresh name of its own: a folder left behind by an earlier run (of a
    // process that had the same id) is never reused.
    std::string pattern = (fs::temp_directory_path() / "nimbo-scenario-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::copy_file(RunDir() / "NIMBO.HLP", dir / "NIMBO.HLP");
    fs::current_path(dir);
    // The learner's progress stays inside the scenario's folder, and is kept
    // only by the scenarios about it.
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    ::setenv("NIMBO_PROGRESS", "off", 1);
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
  }

  void Press(std::initializer_list<Scan> keys) {
    for (Scan s : keys) host.AddExtended(s, NextKeyTime());
  }
  void Type(std::uint8_t ch) { host.AddChar(ch, NextKeyTime()); }
  void Type(const std::string& text) {
    for (unsigned char c : text) Type(c);
  }
  void Enter() { Type(13); }
  void Esc() { Type(27); }
  // From the start window or the main menu: Режимы → "Шест./Дв. значения"
  // (the address, hex and binary columns on), back in the main menu.
  void SwitchHexBinOn() {
    Press({kScanHome, kScanDown, kScanDown, kScanDown});
    Enter();  // Режимы
    Press({kScanDown, kScanDown});
    Enter();  // Шест./Дв. значения
    Esc();
  }
  // From the start window or the main menu into lesson n (1..28) through
  // its group's submenu: the lesson's start prompt comes next.
  void OpenLesson(int n) {
    const int group = n <= 18 ? 0 : n <= 21 ? 1 : 2;
    const int item = n - (group == 0 ? 0 : group == 1 ? 18 : 21);
    Press({kScanHome});
    for (int i = 0; i < group; ++i) Press({kScanDown});
    Enter();
    Press({kScanHome});
    for (int i = 1; i < item; ++i) Press({kScanDown});
    Enter();
  }
  // Chooses statement n of the lesson menu (from any current statement).
  virtual void Choose(int n) {
    Press({kScanHome});
    for (int i = 1; i < n; ++i) Press({kScanDown});
    Enter();
  }
  // Chooses a Readln statement and types the value with Enter.
  void Readln(int item, const std::string& value) {
    Choose(item);
    Type(value);
    Enter();
  }
  // With keyGapMs set, every key is typed that long after the one before on
  // the virtual clock, so that a blinking row does not swallow it.
  long NextKeyTime() { return keyGapMs ? (keyTime += keyGapMs) : -1; }
  void Check(std::function<void()> check) { host.AddCheck(std::move(check)); }
  // Runs the program to its end; Alt-X is added unless the script ends it.
  int Run(bool addAltX = true, const std::string& programFile = "/proc/self/exe") {
    if (addAltX) Press({kScanAltX});
    const int code = RunProgram(host, out, programFile);
    EXPECT_TRUE(host.ScriptDone()) << "the program ended before its script";
    return code;
  }

  console::HeadlessHost host;
  std::ostringstream out;
  std::filesystem::path home, dir;
  long keyGapMs = 0, keyTime = 0;
};

}  // namespace shelltest
