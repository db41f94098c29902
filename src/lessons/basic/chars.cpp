#include "lessons/basic/chars.h"

#include "runtime/cp866.h"

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "screen/textutil.h"

CharsVars Chars;

namespace {

Menu* CurrentStatement = nullptr;

// All character arithmetic is on the 8-bit code, modulo 256: the
// predecessor of character 0 is character 255.
std::uint8_t Code(int v) { return static_cast<std::uint8_t>(v); }

// Only the Latin letters a..z have an upper case here; every other code,
// the Cyrillic letters included, stays as it is.
std::uint8_t UpCase(std::uint8_t c) { return c >= 'a' && c <= 'z' ? Code(c - 32) : c; }

void ReadC1() {
  Chars.C1 = ReadChar(CharSet{});
  if (!Keys.HotKeyHit) ShowVar(1);
}

void ReadC2() {
  Chars.C2 = ReadChar(CharSet{});
  if (!Keys.HotKeyHit) ShowVar(2);
}

void ReadX() {
  Chars.X = Code(ReadInteger(10, 0, 255));
  if (!Keys.HotKeyHit) ShowVar(4);
}

void Statement() {
  CharsVars& v = Chars;
  const int n = SelectedItem;
  switch (n) {
    case 4: v.C3 = Code(v.C1 - 1); break;
    case 5: v.C3 = Code(v.C2 - 1); break;
    case 6: v.C3 = Code(v.C1 + 1); break;
    case 7: v.C3 = Code(v.C2 + 1); break;
    case 8: v.C3 = UpCase(v.C1); break;
    case 9: v.C3 = UpCase(v.C2); break;
    case 10: v.C3 = v.X; break;
    case 11: v.C1 = Code(v.C1 + 1); break;
    case 12: v.C2 = Code(v.C2 + 1); break;
    case 13: v.C1 = Code(v.C1 - 1); break;
    case 14: v.C2 = Code(v.C2 - 1); break;
    case 15: v.C1 = Code(v.C1 + v.X); break;
    case 16: v.C2 = Code(v.C2 + v.X); break;
    case 17: v.C1 = Code(v.C1 - v.X); break;
    case 18: v.C2 = Code(v.C2 - v.X); break;
    case 19: v.X = v.C1; break;
    case 20: v.X = v.C2; break;
    default: return;
  }
  if (n > 18)
    ShowVar(4);
  else if (n < 11)
    ShowVar(3);
  else
    ShowVar(n % 2 == 1 ? 1 : 2);
}

void Init() {
  DeclareVar(1, kVarChar, "C1", &Chars.C1);
  DeclareVar(2, kVarChar, "C2", &Chars.C2);
  DeclareVar(3, kVarChar, "C3", &Chars.C3);
  DeclareVar(4, kVarByte, "X", &Chars.X);
  FillGarbage(&Chars, sizeof Chars);
  LayoutLessonScreen(true);
}

const char* const kStatements[20] = {
    "Readln(C1);",     "Readln(C2);",       "Readln(X);",        "C3 := Pred(C1);",
    "C3 := Pred(C2);", "C3 := Succ(C1);",   "C3 := Succ(C2);",   "C3 := UpCase(C1);",
    "C3 := UpCase(C2);", "C3 := Chr(X);",   "Inc(C1);",          "Inc(C2);",
    "Dec(C1);",        "Dec(C2);",          "Inc(C1, X);",       "Inc(C2, X);",
    "Dec(C1, X);",     "Dec(C2, X);",       "X := Ord(C1);",     "X := Ord(C2);"};

}  // namespace

void CharsLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  for (int n = 1; n <= 20; ++n) {
    void (*handler)() = n == 1 ? &ReadC1 : n == 2 ? &ReadC2 : n == 3 ? &ReadX : &Statement;
    MenuAddItem(LessonMenu, n, kStatements[n - 1], kActionItem, handler);
  }
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord CharsLessonRecord = {
    .number = 3,
    .group = LessonGroup::kBasicElements,
    .menuText = "Символы   "_cpz,
    .run = &CharsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Chars>(),
};
