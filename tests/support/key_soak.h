// The whole program on the headless host driven by a stream of keys into
// its lessons, for the random-key soak and the program fuzz target.
//
// The host makes its keys when the program asks for one: after the keys of
// a prelude in the menus (if any) it opens each lesson of the plan through
// the main menu, types that lesson's keys (each a little later on the
// virtual clock than the one before, so that a blinking row or a playing
// tune sees it arrive), opens the lesson again when one of them left it,
// then presses F10 and expects the lesson to be left, and at the end
// presses Alt-X. A fault of the program throws SoakFault out of the run:
// - a lesson that does not open from its menu item, or that F10 does not
//   leave (a flashing row may discard a key, so Esc and F10 are pressed in
//   turn, up to ten keys);
// - virtual time that runs away (no key read for two minutes of it), or a
//   program that tests for keys or waits no time over and over without the
//   clock moving;
// - a program that asks for a key after the final Alt-X.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "runtime/cp866.h"
#include "shell/startup.h"
#include "support/scan_codes.h"
#include "support/screen_probe.h"

namespace soak {

struct SoakFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Press {
  std::uint8_t code = 0;  // a CP866 character, or a scan code
  bool extended = false;
  unsigned gapMs = 100;   // virtual time since the key before
};

using enum Scan;

// The keys a learner presses most, each as often as it appears: the arrows,
// Enter, digits, letters, Esc, F1, Alt-Q, PgUp/PgDn and Backspace; Alt-R,
// F10 and F2 now and then. Never Alt-X: the plan ends the program itself.
inline const std::vector<Press>& KeyMix() {
  static const std::vector<Press> mix = [] {
    std::vector<Press> m;
    const auto scan = [&m](std::uint8_t s, int times) {
      for (int i = 0; i < times; ++i) m.push_back({s, true});
    };
    const auto chars = [&m](const std::string& text) {
      for (unsigned char c : text) m.push_back({c, false});
    };
    scan(kScanUp, 6), scan(kScanDown, 8), scan(kScanLeft, 3), scan(kScanRight, 3);
    chars("\r\r\r\r\r\r\r\r");
    chars("0123456789-12");
    chars("aAbBcdEeSxyz$.+ ");
    chars("\x1b\x1b\x1b\x08\x08\x08");
    scan(kScanF1, 3), scan(kScanAltQ, 3), scan(kScanPgUp, 2), scan(kScanPgDn, 2);
    scan(kScanHome, 1), scan(kScanEnd, 1), scan(kScanDel, 1);
    chars("\xa0\x8f");  // two Cyrillic letters: the fields refuse them
    scan(kScanAltR, 1), scan(kScanF10, 1), scan(kScanF2, 1);
    return m;
  }();
  return mix;
}

struct LessonPlan {
  int lesson = 1;
  std::vector<Press> keys;
};

class SoakHost : public console::HeadlessHost {
 public:
  // prelude: keys typed in the menus from the start window on, before the
  // first lesson is opened.
  explicit SoakHost(std::vector<LessonPlan> plan, std::vector<Press> prelude = {})
      : plan_(std::move(plan)), menuKeys_(prelude.begin(), prelude.end()) {}

  // True once the program asked for no key after the final Alt-X and every
  // lesson of the plan was visited.
  bool Finished() const { return phase_ == Phase::kEnding && next_ == plan_.size(); }
  // Keys of the plans typed; lessons opened; lessons left by the F10 at
  // the end of their keys.
  std::size_t KeysTyped() const { return typed_; }
  int LessonsOpened() const { return opened_; }
  int LessonsLeft() const { return left_; }

  bool KeyWaiting() override {
    // While the lesson's own keys are typed the program may see them
    // coming; the keys of the menus only come when it reads one, so that a
    // flashing menu item cannot discard them.
    if (ScriptDone() && (phase_ == Phase::kTyping || phase_ == Phase::kLeaving)) Refill();
    CountStandstill();
    return HeadlessHost::KeyWaiting();
  }
  // The screen as it stood when the program last read a key (for the
  // message of a run that ended early).
  std::string ScreenAtLastKey() const {
    std::string text;
    for (int r = 0; r < console::kRows; ++r) {
      std::string row;
      for (int c = 0; c < console::kColumns; ++c) {
        const auto cell = static_cast<std::size_t>(r * console::kColumns + c);
        row += static_cast<char>(lastCells_[cell * 2]);
      }
      text += cp866::ToUtf8(row) + "\n";
    }
    return text;
  }

  std::uint8_t ReadKeyByte() override {
    std::copy_n(console::Cells(), console::kScreenBytes, lastCells_.begin());
    if (ScriptDone()) Refill();
    const std::uint8_t b = HeadlessHost::ReadKeyByte();
    lastRead_ = Now();
    return b;
  }
  void Delay(unsigned milliseconds) override {
    HeadlessHost::Delay(milliseconds);
    CountStandstill();
    if (Now() - lastRead_ > kQuietLimitMs)
      throw SoakFault(Where() + ": virtual time runs away (no key read for " +
                      std::to_string((Now() - lastRead_) / 1000) + " s)");
  }

 private:
  enum class Phase { kPrelude, kOpening, kOpened, kTyping, kLeaving, kEnding };
  static constexpr std::uint64_t kQuietLimitMs = 120000;
  static constexpr int kLeaveAttempts = 10;

  // A program that tests for keys or waits no time over and over without
  // the clock moving spins for good.
  void CountStandstill() {
    if (Now() != lastCall_) {
      callsWithoutTime_ = 0;
      lastCall_ = Now();
    } else if (++callsWithoutTime_ > 1000000) {
      throw SoakFault(Where() + ": tests for keys or waits no time without end");
    }
  }
  std::string Where() const {
    return next_ < plan_.size() ? "lesson " + std::to_string(plan_[next_].lesson) : "the menus";
  }
  void Add(const Press& p) {
    const long at = static_cast<long>(Now() + (p.gapMs ? p.gapMs : 1));
    if (p.extended)
      AddExtended(p.code, at);
    else
      AddChar(p.code, at);
  }
  // From any menu back to the main menu, then down to the lesson's item.
  void OpenLesson(int n) {
    const int group = n <= 18 ? 0 : n <= 21 ? 1 : 2;
    const int item = n - (group == 0 ? 0 : group == 1 ? 18 : 21);
    for (int i = 0; i < 4; ++i) menuKeys_.push_back({27, false});
    menuKeys_.push_back({kScanHome, true});
    for (int i = 0; i < group; ++i) menuKeys_.push_back({kScanDown, true});
    menuKeys_.push_back({13, false});
    menuKeys_.push_back({kScanHome, true});
    for (int i = 1; i < item; ++i) menuKeys_.push_back({kScanDown, true});
    menuKeys_.push_back({13, false});
  }
  void Refill() {
    for (;;) {
      switch (phase_) {
        case Phase::kPrelude:
          if (!menuKeys_.empty()) {
            Add(menuKeys_.front());
            menuKeys_.pop_front();
            return;
          }
          phase_ = Phase::kOpening;
          continue;
        case Phase::kOpening:
          if (next_ == plan_.size()) {
            Add({kScanAltX, true});
            phase_ = Phase::kEnding;
            return;
          }
          OpenLesson(plan_[next_].lesson);
          phase_ = Phase::kOpened;
          continue;
        case Phase::kOpened:
          // One menu key at a time, when the program reads it.
          if (!menuKeys_.empty()) {
            Add(menuKeys_.front());
            menuKeys_.pop_front();
            return;
          }
          if (Shell.LessonNumber != plan_[next_].lesson)
            throw SoakFault(Where() + " does not open from its menu item:\n" + probe::ScreenText());
          phase_ = Phase::kTyping;
          ++opened_;
          continue;
        case Phase::kTyping: {
          const LessonPlan& lesson = plan_[next_];
          if (Shell.LessonNumber != lesson.lesson) {  // a typed F10 left it
            phase_ = Phase::kOpening;
            continue;
          }
          if (key_ < lesson.keys.size()) {
            Add(lesson.keys[key_++]);
            ++typed_;
            return;
          }
          phase_ = Phase::kLeaving;
          attempts_ = 0;
          continue;
        }
        case Phase::kLeaving:
          if (Shell.LessonNumber == 0) {
            ++left_;
            ++next_;
            key_ = 0;
            phase_ = Phase::kOpening;
            continue;
          }
          if (attempts_++ == kLeaveAttempts)
            throw SoakFault("F10 does not leave " + Where() + ":\n" + probe::ScreenText());
          // An error box waits for Esc; F10 and Esc take turns.
          Add(attempts_ % 2 ? Press{kScanF10, true} : Press{27, false});
          return;
        case Phase::kEnding:
          throw SoakFault("Alt-X does not end the program");
      }
    }
  }

  std::vector<LessonPlan> plan_;
  std::array<std::uint8_t, console::kScreenBytes> lastCells_{};
  std::deque<Press> menuKeys_;
  Phase phase_ = Phase::kPrelude;
  std::size_t next_ = 0, key_ = 0, typed_ = 0;
  int attempts_ = 0, left_ = 0, opened_ = 0;
  std::uint64_t lastRead_ = 0, lastCall_ = ~0ull;
  long callsWithoutTime_ = 0;
};

// A fresh current directory holding the course's help file, as the program
// runs in its run folder; the directory before is current again afterwards.
class RunFolder {
 public:
  explicit RunFolder(const std::filesystem::path& helpFile) {
    namespace fs = std::filesystem;
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "nimbo-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    dir_ = pattern;
    if (!helpFile.empty()) fs::copy_file(helpFile, dir_ / "NIMBO.HLP");
    fs::current_path(dir_);
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path home_, dir_;
};

}  // namespace soak
