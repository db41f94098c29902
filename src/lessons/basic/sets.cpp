#include "lessons/basic/sets.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

SetsVars Sets;

namespace {

Menu* CurrentStatement = nullptr;

CharSet Capitals() { return CharSet{}.AddRange('A', 'Z'); }

// ReadSet: the set becomes exactly the letters of the line typed, its hidden
// bits cleared; a hot key leaves it as it was.
void ReadSet(LetterSet& s, int row) {
  const std::string line = ReadLine(26, Capitals());
  if (Keys.HotKeyHit) return;
  s = LettersOf(UpperCase(line));
  ShowVar(row);
}

void ReadS1() { ReadSet(Sets.S1, 1); }
void ReadS2() { ReadSet(Sets.S2, 2); }

void ReadC() {
  const std::uint8_t c = ReadChar(Capitals());
  if (Keys.HotKeyHit) return;
  Sets.C = c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
  ShowVar(4);
}

void Statement() {
  SetsVars& v = Sets;
  const int n = SelectedItem;
  bool result = false;
  switch (n) {
    case 4: v.S3 = v.S1 + v.S2; break;
    case 5: v.S1 = Include(v.S1, v.C); break;
    case 6: v.S2 = Include(v.S2, v.C); break;
    case 7: v.S3 = v.S1 - v.S2; break;
    case 8: v.S3 = v.S2 - v.S1; break;
    case 9: v.S1 = Exclude(v.S1, v.C); break;
    case 10: v.S2 = Exclude(v.S2, v.C); break;
    case 11: v.S3 = v.S1 * v.S2; break;
    case 12: result = InSet(v.C, v.S1); break;
    case 13: result = InSet(v.C, v.S2); break;
    case 14: result = v.S1 == v.S2; break;
    case 15: result = v.S1 != v.S2; break;
    case 16: result = v.S1 >= v.S2; break;
    case 17: result = v.S2 >= v.S1; break;
    case 18: result = v.S1 <= v.S2; break;
    case 19: result = v.S2 <= v.S1; break;
    default: return;
  }
  if (n >= 12)
    WriteIO(BoolToStr(result ? 1 : 0));
  else if (n == 5 || n == 9)
    ShowVar(1);
  else if (n == 6 || n == 10)
    ShowVar(2);
  else
    ShowVar(3);
}

void Init() {
  DeclareVar(1, kVarSet, "S1", &Sets.S1);
  DeclareVar(2, kVarSet, "S2", &Sets.S2);
  DeclareVar(3, kVarSet, "S3", &Sets.S3);
  DeclareVar(4, kVarChar, "C", &Sets.C);
  SetEnumType(0, "Letters");
  FillGarbage(&Sets, sizeof Sets);
  LayoutLessonScreen(true);
}

const char* const kStatements[19] = {
    "ReadSet(S1);",       "ReadSet(S2);",       "Readln(C);",         "S3 := S1 + S2;",
    "S1 := S1 + [C];",    "S2 := S2 + [C];",    "S3 := S1 - S2;",     "S3 := S2 - S1;",
    "S1 := S1 - [C];",    "S2 := S2 - [C];",    "S3 := S1 * S2;",     "Writeln(C in S1);",
    "Writeln(C in S2);",  "Writeln(S1 = S2);",  "Writeln(S1 <> S2);", "Writeln(S1 >= S2);",
    "Writeln(S2 >= S1);", "Writeln(S1 <= S2);", "Writeln(S2 <= S1);"};

}  // namespace

void SetsLesson() {
  MenuInit(LessonMenu, 1, 1, 12, true, "", &Init, nullptr);
  for (int n = 1; n <= 19; ++n) {
    void (*handler)() = n == 1 ? &ReadS1 : n == 2 ? &ReadS2 : n == 3 ? &ReadC : &Statement;
    MenuAddItem(LessonMenu, n, kStatements[n - 1], kActionItem, handler);
  }
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord SetsLessonRecord = {
    .number = 11,
    .group = LessonGroup::kBasicElements,
    .menuText = "Множ"_cpz,
    .run = &SetsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Sets>(),
};
