#include "lessons/screen/soundslesson.h"

#include <string>

#include "console/console.h"
#include "lesson/lessonrun.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/random.h"
#include "screen/keys.h"
#include "screen/windows.h"

SoundsVars SoundsData;

namespace {

Menu* CurrentEffect = nullptr;

// The speaker primitives as the program texts use them.
void Sound(int hz) {
  // The dive's falling tones could in theory pass below 1 Hz after many
  // decrements; the speaker is then silent rather than given a wrapped value.
  if (hz > 0)
    console::Sound(static_cast<unsigned>(hz));
  else
    console::NoSound();
}
void NoSound() { console::NoSound(); }
void Delay(int ms) { console::Delay(static_cast<unsigned>(ms)); }
int Rand(int n) { return static_cast<int>(Random(static_cast<std::uint64_t>(n))); }

// A repeating effect ends after the cycle in which Esc was read or a hot
// key came.
bool Stopped() { return Keys.HotKeyHit || SoundsData.SoundKey == kKeyEsc; }

// The key check that closes a cycle. It always follows a NoSound, so no
// tone sounds while F1 or Alt-Q has help or the questions open inside the
// key reader.
void CheckKey() {
  if (console::KeyPressed()) SoundsData.SoundKey = ReadKeyCode();
}

// The pause after the key check, skipped when a hot key is pending.
void FinalPause(int ms) {
  if (!Keys.HotKeyHit) Delay(ms);
}

void Faucet() {
  do {
    int i = 200;
    do {
      Sound(i);
      Delay(12);
      i += 80;
    } while (i <= 450);
    NoSound();
    CheckKey();
    FinalPause(1000);
  } while (!Stopped());
}

void Phone() {
  do {
    for (int i = 1; i <= 100; ++i) {
      Sound(1200);
      Delay(10);
      NoSound();
    }
    CheckKey();
    FinalPause(800);
  } while (!Stopped());
}

// The faulty radio warbles on; a key press only breaks the tone for the
// moment it takes to read the key.
void Test() {
  do {
    for (int i = 1; i <= 100; ++i) {
      Sound(1800);
      Delay(2);
      Sound(2000);
      Delay(2);
    }
    if (console::KeyPressed()) {
      NoSound();
      SoundsData.SoundKey = ReadKeyCode();
    }
  } while (!Stopped());
}

void Alert() {
  do {
    for (int f = 450; f <= 720; ++f) {
      Sound(f);
      Delay(3);
    }
    NoSound();
    CheckKey();
    FinalPause(500);
  } while (!Stopped());
}

void Computer() {
  do {
    Sound(Rand(200) + 200);
    Delay(90);
    NoSound();
    CheckKey();
    FinalPause(50);
  } while (!Stopped());
}

void Siren() {
  do {
    for (int f = 500; f <= 2000; ++f) {
      Delay(1);
      Sound(f);
    }
    for (int f = 2000; f >= 500; --f) {
      Delay(1);
      Sound(f);
    }
    NoSound();
    CheckKey();
  } while (!Stopped());
}

void Horse() {
  do {
    for (int i = 1; i <= 3; ++i) {
      Sound(i == 2 ? 250 : 100);
      Delay(7);
      NoSound();
      Delay(90);
    }
    Sound(300);
    Delay(15);
    NoSound();
    Delay(200);
    CheckKey();
  } while (!Stopped());
}

// A glide from 2000 to 3999 Hz with no pause between the steps: it lasts
// only as long as the 2000 tone changes take.
void Chirp() {
  for (int f = 2000; f <= 3999; ++f) Sound(f);
  NoSound();
}

void Swamp() {
  do {
    const int b = Rand(500) + 2000;
    for (int i = 1; i <= 20; ++i) {
      Sound(b + Rand(100));
      Delay(7);
      NoSound();
      Delay(40);
    }
    if (Rand(2) == 1) Chirp();
    Delay(Rand(800) + 100);
    if (Rand(2) == 1) Chirp();
    CheckKey();
  } while (!Stopped());
  NoSound();
}

// Plays once: the beats stop early when a key is waiting after one of them,
// the flat line always sounds, and the waiting key is taken at the end.
void Heart() {
  const int n = Rand(7) + 4;
  int i = 1;
  do {
    Sound(1000);
    Delay(100);
    NoSound();
    Delay(175);
    Sound(1000);
    Delay(60);
    NoSound();
    Delay(1000);
    ++i;
  } while (i != n && !console::KeyPressed());
  Sound(1000);
  Delay(3000);
  NoSound();
  if (console::KeyPressed()) SoundsData.SoundKey = GetKey();
}

void Door() {
  do {
    int a = 1040, b = 8000, c = 100;
    for (int i = 1; i <= 50; ++i) {
      Sound(a);
      a -= 20;
      Delay(2);
      Sound(b);
      b -= 40;
      Delay(1);
      Sound(c);
      c -= 1;
      Delay(1);
      NoSound();
      Delay(15);
    }
    // The door shuts.
    Delay(200);
    Sound(400);
    Delay(4);
    Sound(300);
    Delay(4);
    Sound(100);
    Delay(10);
    NoSound();
    Delay(1000);
    CheckKey();
  } while (!Stopped());
}

void Bottle() {
  do {
    int time = 300, s = 100;
    for (int i = 1; i <= 25; ++i) {
      for (int f = s; f <= s + 20; ++f) {
        Sound(f);
        Delay(3);
      }
      NoSound();
      Delay(time);
      s += 10;
      time -= 10;
    }
    Delay(500);
    CheckKey();
  } while (!Stopped());
}

// The engine: the two tones of the propeller, three milliseconds each.
void Engine(int times) {
  for (int i = 1; i <= times; ++i) {
    Sound(700);
    Delay(3);
    Sound(500);
    Delay(3);
  }
}

// Plays once, about 14 s, with no key check; a key pressed meanwhile is
// taken at the end.
void Dive() {
  int a = 700, b = 500;
  Engine(500);
  // The engine sputters now and then.
  for (int i = 1; i <= 500; ++i) {
    Sound(700);
    Delay(3);
    Sound(500);
    Delay(3);
    if (Rand(50) == 0) {
      NoSound();
      Delay(Rand(100) + 50);
    }
  }
  NoSound();
  Delay(300);
  Engine(200);
  // The dive: the engine's tones fall slowly under a steady whine.
  for (int i = 1; i <= 400; ++i) {
    Sound(a);
    Delay(3);
    Sound(b);
    Delay(3);
    Sound(800);
    Delay(3);
    if (Rand(2) == 0) {
      a -= 2;
      b -= 2;
    }
  }
  NoSound();
  Delay(200);
  // The crash.
  for (int i = 1; i <= 1500; ++i) {
    Sound(Rand(600) + 40);
    Delay(1);
  }
  NoSound();
  if (console::KeyPressed()) SoundsData.SoundKey = ReadKeyCode();
}

// One call of a forest bird or insect.
void ForestCall(int kind, int count, int base) {
  const int top = base + base / 10;
  switch (kind) {
    case 1:  // a rising call
      for (int i = 1; i <= count - 1; ++i) Sound(base + i);
      NoSound();
      break;
    case 2:  // up and down
      for (int i = 1; i <= count - 1; ++i) Sound(base + i);
      NoSound();
      Delay(100);
      for (int i = count; i >= 2; --i) Sound(base + i);
      NoSound();
      break;
    case 3: {  // a trill of at least 9 cycles
      int k = 1;
      while (k < Rand(20) + 10) {
        Sound(base);
        Delay(30);
        Sound(top);
        Delay(30);
        ++k;
      }
      NoSound();
      break;
    }
    default:  // twitter: 9..13 sweeps
      for (int r = Rand(5) + 10; r > 1; --r) {
        for (int f = base; f < top; f += 10) {
          Sound(f);
          Delay(6);
        }
        NoSound();
        Delay(40);
      }
      break;
  }
}

void Forest() {
  do {
    const int kind = Rand(4) + 1;
    const int count = Rand(2000) + 300;
    const int base = Rand(4000) + 200;
    ForestCall(kind, count, base);
    Delay(Rand(400) + 20);
    NoSound();
    CheckKey();
  } while (!Stopped());
}

struct Effect {
  std::string item;  // the menu text
  void (*play)();
};

// The texts are exact, trailing blanks included.
const Effect kEffects[13] = {
    {"Капля из кр."_cp, &Faucet},
    {"Телеф. звонок"_cp, &Phone},
    {"НеисправныйРадиоприёмник"_cp, &Test},
    {"Тревога  "_cp, &Alert},
    {"Шум (фон) компьютера "_cp, &Computer},
    {"Сирен"_cp, &Siren},
    {"Конский галоп  "_cp, &Horse},
    {"Шумы болота "_cp, &Swamp},
    {"Биение сердца "_cp, &Heart},
    {"Скрип двери "_cp, &Door},
    {"Лить из бутыли"_cp, &Bottle},
    {"Авиа Пике  "_cp, &Dive},
    {"Лесные шумы "_cp, &Forest},
};

// Every item: the program text in the left window, then the effect. The
// text stays when the effect ends.
void PlayEffect() {
  const int n = SelectedItem;
  if (n < 1 || n > 13) return;
  WindowDesc& left = Window(kLeftWindow);
  OpenWindow(left);
  ClearWindow();
  SoundsData.SoundKey = 0;
  for (std::string_view line : kSoundTexts[n - 1])
    WriteWinLn(" " + cp866::FromUtf8Lossy(line), left.colours[kNormal]);
  kEffects[n - 1].play();
}

void Init() { LayoutLessonScreen(false); }

}  // namespace

void SoundsLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  for (int n = 1; n <= 13; ++n)
    MenuAddItem(LessonMenu, n, kEffects[n - 1].item, kActionItem,
                &PlayEffect);
  MenuRun(LessonMenu, CurrentEffect);
}

// The sounds lesson plays tunes and sets no variables: it has no steps to
// take back, and Backspace there only beeps. Its repeating effects test for
// a key many times a second for as long as they play; none of that is
// recorded, since no pass of it is ever run again.
constexpr LessonRecord SoundsLessonRecord = {
    .number = 20,
    .group = LessonGroup::kScreensAndSounds,
    .menuText = "Звуки"_cpz,
    .run = &SoundsLesson,
    .facts = {.keyBar = KeyBarKind::kSounds, .hasSteps = false},
    .state = {},
};
