// The sounds lesson from end to end on the headless host: its screen (the
// menu at the right edge, the program texts in the left window) and the
// tone timeline of the effects on the virtual clock: cycles, key checks,
// Esc, the effects that play once, help and questions during an effect,
// and the hot keys that end an effect.
#include <algorithm>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "console/headless.h"
#include "lessons/screen/soundslesson.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using console::ToneEvent;
using probe::AttrAt;
using probe::RowText;

// The events that start a tone (not the silences).
std::vector<ToneEvent> ToneStarts(const std::vector<ToneEvent>& events) {
  std::vector<ToneEvent> out;
  for (const ToneEvent& e : events)
    if (e.hz != 0) out.push_back(e);
  return out;
}

// Runs of tones between two silences.
std::vector<std::vector<ToneEvent>> Calls(const std::vector<ToneEvent>& events) {
  std::vector<std::vector<ToneEvent>> calls(1);
  for (const ToneEvent& e : events) {
    if (e.hz != 0) {
      calls.back().push_back(e);
    } else if (!calls.back().empty()) {
      calls.emplace_back();
    }
  }
  if (calls.back().empty()) calls.pop_back();
  return calls;
}

class SoundsScenario : public ShellScenario {
 protected:
  // Every key of the way in is there at once, so that the virtual clock
  // still stands at 0 when the effect starts; keys pressed during an effect
  // are stamped with their virtual time.
  void ToLesson() {
    OpenLesson(20);  // Звуки
    Type(' ');
  }
  void Play(int item) {
    ToLesson();
    Choose(item);
  }
  void KeyAt(std::uint8_t ch, long ms) { host.AddChar(ch, ms); }
  void ExtendedAt(Scan scan, long ms) { host.AddExtended(scan, ms); }
  // Records the virtual time of the program's next key wait.
  void NoteWaitTime(std::uint64_t& at) {
    Check([this, &at] { at = host.Now(); });
  }
  const std::vector<ToneEvent>& Tones() const { return host.Tones(); }
};

// The effects' names in the menu, exactly (the longest has 24 characters).
const char* const kItems[13] = {
    "Капля из кр.",  "Телеф. звонок", "НеисправныйРадиоприёмник",
    "Тревога  ",     "Шум (фон) компьютера ", "Сирен",
    "Конский галоп  ", "Шумы болота ", "Биение сердца ",
    "Скрип двери ",  "Лить из бутыли", "Авиа Пике  ",
    "Лесные шумы "};

TEST_F(SoundsScenario, ScreenHasTheMenuAtTheRightEdgeAndNoDataOrIOWindow) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 20);
    // Items of width 24 without an I/O window: the menu stands in columns
    // 53..80 and the left window ends at column 53, down to row 24.
    EXPECT_EQ(LessonMenu.window.x1, 53);
    EXPECT_EQ(LessonMenu.window.x2, 80);
    EXPECT_EQ(LessonMenu.count, 13);
    EXPECT_EQ(Window(kLeftWindow).x2, 53);
    EXPECT_EQ(Window(kLeftWindow).y2, 24);
    EXPECT_EQ(Window(kIOWindow).x1, 0);
    EXPECT_EQ(RowText(1, 53, 53), "╤");
    EXPECT_EQ(RowText(24, 53, 53), "╧");
    EXPECT_EQ(RowText(1, 64, 69), " Меню ");
    for (int n = 1; n <= 13; ++n) {
      std::string text = kItems[n - 1];
      EXPECT_EQ(LessonMenu.Item(n).text.substr(0, cp866::FromUtf8Lossy(text).size()),
                cp866::FromUtf8Lossy(text))
          << "item " << n;
      EXPECT_EQ(RowText(n + 2, 55, 78).substr(0, text.size()), text) << "item " << n;
    }
    EXPECT_EQ(RowText(25).find(" F1-Спр. ESC-Ост. Alt-Q-Диал Alt-R-Рестарт F10-Меню Alt-X-Стоп "),
              0u);
    // The introduction fills the left window from its first row.
    EXPECT_EQ(RowText(2, 3, 6), "Урок");
  });
  Run();
}

struct TextCase {
  int item;
  const char* first;
  const char* last;
  int lines;
  bool blank2and4;  // empty lines 2 and 4
};

// Every effect in menu order, in one run, so that a short text follows a
// long one: the left window is cleared before each text.
TEST_F(SoundsScenario, EachEffectShowsItsProgramTextInTheLeftWindow) {
  const TextCase cases[] = {
      {1, "program Faucet;", "end.", 18, true},
      {2, "program Phone;", "end.", 17, true},
      {3, "program Test;", "end.", 18, true},
      {4, "program Alert;", "end.", 17, true},
      {5, "program Computer;", "end.", 14, true},
      {6, "program Siren;", "end.", 21, true},
      {7, "program Horse;", "end.", 21, false},
      {8, "См. ECHOLAB.PAS: исходный текст", nullptr, 1, false},
      {9, "program Heart;", "end.", 21, false},
      {10, "См. ECHOLAB.PAS - исходн. текст", nullptr, 1, false},
      {11, "program Bottle;", "end.", 21, false},
      {12, "См. ECHOLAB.PAS - исходн. текст", nullptr, 1, false},
      {13, "Исходный текст в ф. ECHOLAB.PAS", nullptr, 1, false},
  };
  ToLesson();
  for (const TextCase& c : cases) {
    Choose(c.item);
    // Esc is there at once: a repeating effect stops after its first
    // cycle, Heart and Dive take it at their end.
    Esc();
    Check([c] {
      const std::uint8_t normal = Window(kLeftWindow).colours[kNormal];
      const auto& text = kSoundTexts[c.item - 1];
      ASSERT_EQ(static_cast<int>(text.size()), c.lines) << "item " << c.item;
      EXPECT_EQ(std::string(text.front()), c.first);
      if (c.last) {
        EXPECT_EQ(std::string(text.back()), c.last);
      }
      int blanks = 0;
      for (int row = 2; row <= 23; ++row) {
        const int k = row - 2;  // index of the line shown on this row
        // The line after a blank, the rest of the row blank.
        std::string want =
            k < c.lines ? cp866::FromUtf8Lossy(" " + std::string(text[static_cast<std::size_t>(k)]))
                        : "";
        want.resize(51, ' ');
        EXPECT_EQ(probe::RowBytes(row, 2, 52), want)
            << "item " << c.item << " row " << row << ": " << RowText(row, 2, 52);
        if (k < c.lines && text[static_cast<std::size_t>(k)].empty()) ++blanks;
        EXPECT_EQ(AttrAt(3, row), normal) << "item " << c.item << " row " << row;
      }
      if (c.blank2and4) {
        EXPECT_TRUE(text[1].empty() && text[3].empty()) << "item " << c.item;
        EXPECT_EQ(blanks, 2) << "item " << c.item;
      } else {
        EXPECT_EQ(blanks, 0) << "item " << c.item;
      }
      // The menu has control again, on top of the left window.
      EXPECT_EQ(Windows.current, &LessonMenu.window);
    });
  }
  Run();
}

TEST_F(SoundsScenario, FaucetRisesInFourTonesOf12MsThenASecondOfSilence) {
  Play(1);
  KeyAt(27, 1049);  // during the second cycle
  std::uint64_t back = 0;
  NoteWaitTime(back);
  Run();
  const std::vector<ToneEvent> cycle = {{0, 200}, {12, 280}, {24, 360}, {36, 440}, {48, 0}};
  std::vector<ToneEvent> want = cycle;
  for (ToneEvent e : cycle) want.push_back({e.at + 1048, e.hz});
  EXPECT_EQ(Tones(), want);
  // Esc is read at the key check of the second cycle (1096); the pause
  // after it still runs.
  EXPECT_EQ(back, 2096u);
}

struct CycleCase {
  int item;
  const char* name;
  int tonesPerCycle;
  std::uint64_t periodMs;
  bool randomTone;  // the cycle's first tone is drawn anew
  unsigned lowHz, highHz;  // every tone lies in this range
  // Events of the first cycle that must be in the timeline as they are:
  // the tones of each step, in their order and at their times.
  std::vector<ToneEvent> marks;
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }


class RepeatingCycles : public SoundsScenario, public testing::WithParamInterface<CycleCase> {};

// Esc pressed just after the second cycle began: exactly two cycles sound,
// the second starts one period after the first, every tone lies in the
// effect's range, the first cycle holds the given steps at their times, and
// the effect ends silent.
TEST_P(RepeatingCycles, TwoCyclesOfTheirLengthThenSilence) {
  const CycleCase& c = GetParam();
  Play(c.item);
  const long escAt = static_cast<long>(c.periodMs) + 1;
  KeyAt(27, escAt);
  Run();
  const std::vector<ToneEvent> starts = ToneStarts(Tones());
  ASSERT_EQ(starts.size(), 2u * c.tonesPerCycle) << c.name;
  EXPECT_EQ(starts[c.tonesPerCycle].at - starts[0].at, c.periodMs) << c.name;
  if (!c.randomTone) {
    EXPECT_EQ(starts[c.tonesPerCycle].hz, starts[0].hz) << c.name;
  }
  for (const ToneEvent& e : starts) {
    EXPECT_GE(e.hz, c.lowHz) << c.name << " at " << e.at;
    EXPECT_LE(e.hz, c.highHz) << c.name << " at " << e.at;
  }
  for (const ToneEvent& m : c.marks)
    EXPECT_NE(std::find(Tones().begin(), Tones().end(), m), Tones().end())
        << c.name << ": no " << m.hz << " Hz at " << m.at;
  ASSERT_FALSE(Tones().empty());
  EXPECT_EQ(Tones().back().hz, 0u) << c.name;
  EXPECT_LE(Tones().back().at, static_cast<std::uint64_t>(escAt) + c.periodMs) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepeatingCycles,
    testing::Values(
        // 4 x 12, then 1000
        CycleCase{1, "Faucet", 4, 1048, false, 200, 440, {{36, 440}, {48, 0}}},
        // 100 x 10, then 800
        CycleCase{2, "Phone", 100, 1800, false, 1200, 1200, {{990, 1200}, {1000, 0}}},
        // 100 x (2 + 2), no pause
        CycleCase{3, "Test", 200, 400, false, 1800, 2000,
                  {{0, 1800}, {2, 2000}, {396, 1800}, {398, 2000}, {400, 1800}}},
        // 450..720 x 3, then 500
        CycleCase{4, "Alert", 271, 1313, false, 450, 720,
                  {{0, 450}, {3, 451}, {810, 720}, {813, 0}}},
        // 200..399 for 90, then 50
        CycleCase{5, "Computer", 1, 140, true, 200, 399, {{90, 0}}},
        // 1501 up, 1501 down, 1 each
        CycleCase{6, "Siren", 3002, 3002, false, 500, 2000, {{1, 500}, {1501, 2000}}},
        // 3 x (7 + 90) at 100, 250, 100 Hz, then 300 Hz for 15 and 200
        CycleCase{7, "Horse", 4, 506, false, 100, 300,
                  {{0, 100}, {7, 0}, {97, 250}, {104, 0}, {194, 100}, {201, 0}, {291, 300},
                   {306, 0}}},
        // 50 x (2 + 1 + 1 + 15) with a, b, c falling, then 200 + 18 + 1000
        CycleCase{10, "Door", 153, 2168, false, 51, 8000,
                  {{0, 1040}, {2, 8000}, {3, 100}, {4, 0}, {19, 1020}, {21, 7960}, {22, 99},
                   {931, 60}, {933, 6040}, {934, 51}, {935, 0}, {1150, 400}, {1154, 300},
                   {1158, 100}, {1168, 0}}},
        // 25 x (21 x 3 + 300..60), glugs 100..120 up to 340..360, then 500
        CycleCase{11, "Bottle", 525, 6575, false, 100, 360,
                  {{0, 100}, {3, 101}, {60, 120}, {63, 0}, {363, 110}, {423, 130}, {426, 0},
                   {5952, 340}, {6012, 360}, {6015, 0}}}),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(SoundsScenario, PhoneRings100BurstsOf1200HzThenPauses) {
  Play(2);
  KeyAt(27, 10);
  Run();
  const std::vector<ToneEvent> t = Tones();
  ASSERT_EQ(t.size(), 200u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(t[2 * i], (ToneEvent{10u * i, 1200})) << i;
    EXPECT_EQ(t[2 * i + 1], (ToneEvent{10u * i + 10, 0})) << i;
  }
}

TEST_F(SoundsScenario, SirenRisesAndFallsInMillisecondSteps) {
  Play(6);
  KeyAt(27, 10);
  Run();
  const std::vector<ToneEvent> starts = ToneStarts(Tones());
  ASSERT_EQ(starts.size(), 3002u);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const unsigned hz = i <= 1500 ? 500 + i : 2000 - (i - 1501);
    ASSERT_EQ(starts[i], (ToneEvent{i + 1, hz})) << i;
  }
  EXPECT_EQ(Tones().back(), (ToneEvent{3002, 0}));
}

// The faulty radio warbles on through a key press: the tone breaks only at
// the instant the key is read, and there is no silence between cycles.
TEST_F(SoundsScenario, TestKeepsWarblingThroughALetterKey) {
  Play(3);
  KeyAt('x', 100);
  KeyAt(27, 1000);
  Run();
  const std::vector<ToneEvent> t = Tones();
  std::vector<ToneEvent> silences;
  for (const ToneEvent& e : t)
    if (e.hz == 0) silences.push_back(e);
  EXPECT_EQ(silences, (std::vector<ToneEvent>{{400, 0}, {1200, 0}}));
  const auto at400 = std::find(t.begin(), t.end(), ToneEvent{400, 0});
  ASSERT_NE(at400, t.end());
  ASSERT_NE(at400 + 1, t.end());
  EXPECT_EQ(*(at400 + 1), (ToneEvent{400, 1800}));
  EXPECT_EQ(ToneStarts(t).size(), 600u);
}

struct EscCase {
  const char* name;
  std::vector<std::pair<std::uint8_t, long>> keys;  // key and virtual time
  int cycles;
  std::uint64_t lastSound;  // the NoSound after the cycle that read Esc
};
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }


class FaucetStops : public SoundsScenario, public testing::WithParamInterface<EscCase> {};

// Faucet reads one key at each key check (48, 1096, 2144, ...): a letter
// goes by, Esc ends the effect at the next key check, at most one cycle
// (1048 ms) after it was pressed when no other key waits before it.
TEST_P(FaucetStops, OnlyEscStopsItAtTheNextKeyCheck) {
  const EscCase& c = GetParam();
  Play(1);
  for (auto [key, at] : c.keys) KeyAt(key, at);
  std::uint64_t back = 0;
  NoteWaitTime(back);
  Run();
  EXPECT_EQ(ToneStarts(Tones()).size(), 4u * c.cycles);
  EXPECT_EQ(Tones().back(), (ToneEvent{c.lastSound, 0}));
  if (c.keys.size() == 1) {
    EXPECT_LE(c.lastSound, static_cast<std::uint64_t>(std::max(c.keys[0].second, 0L)) + 1048);
  }
  EXPECT_EQ(back, c.lastSound + 1000);
  EXPECT_EQ(SoundsData.SoundKey, 27);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaucetStops,
    testing::Values(EscCase{"EscAtOnce", {{27, -1}}, 1, 48},
                    EscCase{"EscJustAfterACheck", {{27, 49}}, 2, 1096},
                    EscCase{"EscJustBeforeACheck", {{27, 1095}}, 2, 1096},
                    EscCase{"LetterThenEsc", {{'x', 100}, {27, 5000}}, 6, 5288},
                    EscCase{"ThreeLettersThenEsc", {{'a', 10}, {'b', 60}, {'c', 70}, {27, 80}},
                            4, 3192}),
    [](const testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

struct HeartCase {
  const char* name;
  long keyAt;  // < 0: no key
  int beats;   // 0: as many as the random count gives (3..9)
};
void PrintTo(const HeartCase& c, std::ostream* os) { *os << c.name; }


class HeartBeats : public SoundsScenario, public testing::WithParamInterface<HeartCase> {};

// A beat is 100 + 175 + 60 + 1000 = 1335 ms; a key waiting after a beat
// ends the beats; the flat line of 3 s always sounds; the key is taken
// after it.
TEST_P(HeartBeats, BeatsThenTheFlatLine) {
  const HeartCase& c = GetParam();
  Play(9);
  if (c.keyAt >= 0) KeyAt('x', c.keyAt);
  std::uint64_t back = 0;
  NoteWaitTime(back);
  ExtendedAt(kScanAltX, 60000);
  Run(false);
  const std::vector<ToneEvent> t = Tones();
  const std::vector<ToneEvent> starts = ToneStarts(t);
  ASSERT_EQ(starts.size() % 2, 1u);
  const int beats = static_cast<int>(starts.size() / 2);
  if (c.beats > 0) {
    EXPECT_EQ(beats, c.beats);
  } else {
    EXPECT_GE(beats, 3);
    EXPECT_LE(beats, 9);
  }
  for (int b = 0; b < beats; ++b) {
    const std::uint64_t at = 1335u * b;
    EXPECT_EQ(starts[2 * b], (ToneEvent{at, 1000}));
    EXPECT_EQ(starts[2 * b + 1], (ToneEvent{at + 275, 1000}));
  }
  const std::uint64_t flat = 1335u * beats;
  EXPECT_EQ(starts.back(), (ToneEvent{flat, 1000}));
  EXPECT_EQ(t.back(), (ToneEvent{flat + 3000, 0}));
  // The key was consumed at the end, and the menu took over at once.
  EXPECT_EQ(SoundsData.SoundKey, c.keyAt >= 0 ? 'x' : 0);
  EXPECT_EQ(back, flat + 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeartBeats,
    testing::Values(HeartCase{"KeyDuringTheFirstBeat", 500, 1},
                    HeartCase{"KeyDuringTheSecondBeat", 1400, 2},
                    HeartCase{"KeyBeforeTheEffect", 0, 1},
                    HeartCase{"NoKey", -1, 0}),
    [](const testing::TestParamInfo<HeartCase>& info) { return std::string(info.param.name); });

// Dive plays to its end whatever is pressed: 1000 engine tones, 1000
// sputtering ones, 400 more engine tones, 3 x 400 of the dive and 1500 of
// the crash; the key is taken only then.
TEST_F(SoundsScenario, DiveCannotBeInterruptedAndTakesTheKeyAtTheEnd) {
  Play(12);
  KeyAt('x', 1000);
  KeyAt(27, 1001);
  std::uint64_t back = 0;
  NoteWaitTime(back);
  Run();
  const std::vector<ToneEvent> t = Tones();
  const std::vector<ToneEvent> starts = ToneStarts(t);
  ASSERT_EQ(starts.size(), 5100u);
  // Without the random sputter gaps it lasts 12800 ms.
  EXPECT_GE(t.back().at, 12800u);
  EXPECT_EQ(t.back().hz, 0u);
  for (const ToneEvent& e : starts) {
    EXPECT_GE(e.hz, 40u);
    EXPECT_LE(e.hz, 800u);
  }
  // The crash: 1500 tones of 40..639 Hz, 1 ms each, just before the end.
  for (std::size_t i = 3600; i + 1 < 5100; ++i) ASSERT_EQ(starts[i + 1].at, starts[i].at + 1) << i;
  EXPECT_EQ(t.back().at, starts[5099].at + 1);
  // Only the first key was taken; Esc stays for the menu, which ignores it.
  EXPECT_EQ(SoundsData.SoundKey, 'x');
  EXPECT_EQ(back, t.back().at);
}

// Forest's trills (kind 3) alternate base and base + base div 10 every 30 ms
// for at least 9 and at most 28 cycles; its glides (kinds 1 and 2) and
// Swamp's chirps take no time of their own.
TEST_F(SoundsScenario, ForestTrillsHaveAtLeastNineCyclesAndItsGlidesTakeNoTime) {
  Play(13);
  KeyAt(27, 120000);
  Run();
  int trills = 0, glides = 0;
  for (const auto& call : Calls(Tones())) {
    if (call.size() < 2) continue;
    const std::uint64_t step = call[1].at - call[0].at;
    if (step == 30) {
      ++trills;
      ASSERT_EQ(call.size() % 2, 0u);
      const std::size_t cycles = call.size() / 2;
      EXPECT_GE(cycles, 9u);
      EXPECT_LE(cycles, 28u);
      const unsigned base = call[0].hz, top = base + base / 10;
      for (std::size_t i = 0; i < call.size(); ++i) {
        EXPECT_EQ(call[i].hz, i % 2 ? top : base);
        EXPECT_EQ(call[i].at, call[0].at + 30 * i);
      }
    } else if (step == 0) {
      ++glides;
      EXPECT_EQ(call.back().at, call.front().at);  // the whole glide at one instant
      EXPECT_GE(call.size(), 299u);
    }
  }
  EXPECT_GT(trills, 0);
  EXPECT_GT(glides, 0);
}

TEST_F(SoundsScenario, SwampChirpsAreInstantGlidesFrom2000To3999) {
  Play(8);
  KeyAt(27, 60000);
  Run();
  int chirps = 0, croaks = 0;
  for (const auto& call : Calls(Tones())) {
    if (call.size() == 1) {
      ++croaks;
      EXPECT_GE(call[0].hz, 2000u);
      EXPECT_LE(call[0].hz, 2598u);
      continue;
    }
    ++chirps;
    ASSERT_EQ(call.size(), 2000u);
    for (std::size_t i = 0; i < call.size(); ++i)
      EXPECT_EQ(call[i], (ToneEvent{call[0].at, static_cast<unsigned>(2000 + i)}));
  }
  EXPECT_GT(chirps, 0);
  EXPECT_EQ(croaks % 20, 0);
}

struct DialogCase {
  const char* name;
  int item;
  Scan key;
  WindowNumber window;
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }


class DialogDuringAnEffect : public SoundsScenario,
                             public testing::WithParamInterface<DialogCase> {};

// F1 and Alt-Q open help and the questions at the key check, with the
// speaker silent; after Esc the effect goes on where it was.
TEST_P(DialogDuringAnEffect, OpensSilentlyAndTheEffectGoesOn) {
  const DialogCase& c = GetParam();
  Play(c.item);
  ExtendedAt(c.key, 100);
  std::size_t opened = 0;
  Check([&] {
    opened = host.Tones().size();
    EXPECT_EQ(Windows.current, &Window(c.window));
    ASSERT_FALSE(host.Tones().empty());
    EXPECT_EQ(host.Tones().back().hz, 0u);
  });
  KeyAt(27, 5000);  // closes the dialog
  KeyAt(27, 9000);  // stops the effect
  Run();
  ASSERT_GT(opened, 0u);
  const std::vector<ToneEvent>& all = host.Tones();
  const std::vector<ToneEvent> after(all.begin() + static_cast<long>(opened), all.end());
  ASSERT_FALSE(after.empty());
  // Nothing sounds between the opening and the closing at 5000, and the
  // effect sounds again afterwards.
  for (const ToneEvent& e : after)
    if (e.hz != 0) {
      EXPECT_GE(e.at, 5000u) << c.name;
    }
  EXPECT_FALSE(ToneStarts(after).empty());
  EXPECT_EQ(SoundsData.SoundKey, 27);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogDuringAnEffect,
    testing::Values(DialogCase{"HelpInFaucet", 1, kScanF1, kHelpWindow},
                    DialogCase{"QuestionsInFaucet", 1, kScanAltQ, kQuestionsWindow},
                    DialogCase{"HelpInTest", 3, kScanF1, kHelpWindow},
                    DialogCase{"QuestionsInSiren", 6, kScanAltQ, kQuestionsWindow}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

struct HotKeyCase {
  const char* name;
  int item;
  Scan key;
};
void PrintTo(const HotKeyCase& c, std::ostream* os) { *os << c.name; }


class HotKeyDuringAnEffect : public SoundsScenario,
                             public testing::WithParamInterface<HotKeyCase> {};

// A hot key ends the effect at its next key check without the pause after
// it, silent, and stays pending: F10 returns to the main menus, Alt-R
// restarts the lesson, Alt-X ends the program.
TEST_P(HotKeyDuringAnEffect, EndsTheEffectAndReachesTheMenu) {
  const HotKeyCase& c = GetParam();
  Play(c.item);
  ExtendedAt(c.key, 100);
  std::uint64_t back = 0;
  if (c.key == kScanF10) {
    Check([&] {
      back = host.Now();
      EXPECT_EQ(Shell.LessonNumber, 0);
      EXPECT_EQ(CurrentMenu, &ScreensSoundsMenu);
    });
  } else if (c.key == kScanAltR) {
    Check([&] {
      back = host.Now();
      EXPECT_TRUE(OnScreen("рестарт   примера")) << probe::ScreenText();
    });
    Type(' ');
  }
  EXPECT_EQ(Run(c.key != kScanAltX), 0);
  if (c.key == kScanAltX) back = host.Now();
  ASSERT_FALSE(Tones().empty());
  EXPECT_EQ(Tones().back(), (ToneEvent{back, 0})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyDuringAnEffect,
    testing::Values(HotKeyCase{"F10InFaucet", 1, kScanF10},
                    HotKeyCase{"AltRInFaucet", 1, kScanAltR},
                    HotKeyCase{"AltXInFaucet", 1, kScanAltX},
                    HotKeyCase{"AltRInTest", 3, kScanAltR},
                    HotKeyCase{"F10InHeart", 9, kScanF10},
                    HotKeyCase{"AltXInDive", 12, kScanAltX},
                    HotKeyCase{"F10InForest", 13, kScanF10}),
    [](const testing::TestParamInfo<HotKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest
