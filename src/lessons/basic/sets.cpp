#include "lessons/basic/sets.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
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

// A statement stores a set into the row's variable, or writes a relation.
void SetRow(int row, LetterSet& to, const LetterSet& value) {
  to = value;
  ShowVar(row);
}

void WriteRelation(bool result) { WriteIO(BoolToStr(result ? 1 : 0)); }

void Init() {
  DeclareVar(1, kVarSet, "S1", &Sets.S1);
  DeclareVar(2, kVarSet, "S2", &Sets.S2);
  DeclareVar(3, kVarSet, "S3", &Sets.S3);
  DeclareVar(4, kVarChar, "C", &Sets.C);
  SetEnumType(0, "Letters");
  FillGarbage(&Sets, sizeof Sets);
  LayoutLessonScreen(true);
}

// The lesson's variables, as the statements name them.
SetsVars& v = Sets;

constexpr LessonStatement kStatements[] = {
    {"ReadSet(S1);", &ReadS1},
    {"ReadSet(S2);", &ReadS2},
    {"Readln(C);", &ReadC},
    {"S3 := S1 + S2;", [] { SetRow(3, v.S3, v.S1 + v.S2); }},
    {"S1 := S1 + [C];", [] { SetRow(1, v.S1, Include(v.S1, v.C)); }},
    {"S2 := S2 + [C];", [] { SetRow(2, v.S2, Include(v.S2, v.C)); }},
    {"S3 := S1 - S2;", [] { SetRow(3, v.S3, v.S1 - v.S2); }},
    {"S3 := S2 - S1;", [] { SetRow(3, v.S3, v.S2 - v.S1); }},
    {"S1 := S1 - [C];", [] { SetRow(1, v.S1, Exclude(v.S1, v.C)); }},
    {"S2 := S2 - [C];", [] { SetRow(2, v.S2, Exclude(v.S2, v.C)); }},
    {"S3 := S1 * S2;", [] { SetRow(3, v.S3, v.S1 * v.S2); }},
    {"Writeln(C in S1);", [] { WriteRelation(InSet(v.C, v.S1)); }},
    {"Writeln(C in S2);", [] { WriteRelation(InSet(v.C, v.S2)); }},
    {"Writeln(S1 = S2);", [] { WriteRelation(v.S1 == v.S2); }},
    {"Writeln(S1 <> S2);", [] { WriteRelation(v.S1 != v.S2); }},
    {"Writeln(S1 >= S2);", [] { WriteRelation(v.S1 >= v.S2); }},
    {"Writeln(S2 >= S1);", [] { WriteRelation(v.S2 >= v.S1); }},
    {"Writeln(S1 <= S2);", [] { WriteRelation(v.S1 <= v.S2); }},
    {"Writeln(S2 <= S1);", [] { WriteRelation(v.S2 <= v.S1); }},
};

}  // namespace

void SetsLesson() {
  MenuInit(LessonMenu, 1, 1, 12, true, "", &Init, nullptr);
  AddStatements(kStatements);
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
