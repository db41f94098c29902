#include "lessons/basic/strings.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

StringsVars Strings;

namespace {

Menu* CurrentStatement = nullptr;

constexpr int kRowX1 = 1, kRowX2 = 2, kRowS1 = 3, kRowS2 = 4;

// Lines typed for S1 and S2 hold at most 10 printable characters.
constexpr int kReadLength = 10;

StringsVars& V() { return Strings; }

void ReadS1() {
  const std::string line = ReadLine(kReadLength, CharSet{});
  if (Keys.HotKeyHit) return;
  V().S1.Assign(line);
  ShowVar(kRowS1);
}

void ReadS2() {
  const std::string line = ReadLine(kReadLength, CharSet{});
  if (Keys.HotKeyHit) return;
  V().S2.Assign(line);
  ShowVar(kRowS2);
}

void ReadX1() {
  V().X1 = ReadInteger(18, -32768, 32767);
  if (!Keys.HotKeyHit) ShowVar(kRowX1);
}

void ReadX2() {
  V().X2 = ReadInteger(18, -32768, 32767);
  if (!Keys.HotKeyHit) ShowVar(kRowX2);
}

// A string length or position is at most 255: it fits an Integer.
std::int16_t AsInteger(int n) { return static_cast<std::int16_t>(n); }

void LengthS1() { V().X1 = AsInteger(V().S1.Text().size()); ShowVar(kRowX1); }
void LengthS2() { V().X2 = AsInteger(V().S2.Text().size()); ShowVar(kRowX2); }

void PosS1InS2() { V().X1 = AsInteger(Pos(V().S1.Text(), V().S2.Text())); ShowVar(kRowX1); }
void PosS2InS1() { V().X2 = AsInteger(Pos(V().S2.Text(), V().S1.Text())); ShowVar(kRowX2); }

void S2PlusS1() { V().S1.Assign(Concat(V().S2.Text(), V().S1.Text())); ShowVar(kRowS1); }
void S1PlusS2() { V().S2.Assign(Concat(V().S1.Text(), V().S2.Text())); ShowVar(kRowS2); }

void InsertS1IntoS2() {
  V().S2.Assign(Insert(V().S1.Text(), V().S2.Text(), V().X1));
  ShowVar(kRowS2);
}
void InsertS2IntoS1() {
  V().S1.Assign(Insert(V().S2.Text(), V().S1.Text(), V().X1));
  ShowVar(kRowS1);
}

void DeleteFromS1() { V().S1.Assign(Delete(V().S1.Text(), V().X1, V().X2)); ShowVar(kRowS1); }
void DeleteFromS2() { V().S2.Assign(Delete(V().S2.Text(), V().X1, V().X2)); ShowVar(kRowS2); }

void CopyOfS2() { V().S1.Assign(Copy(V().S2.Text(), V().X1, V().X2)); ShowVar(kRowS1); }
void CopyOfS1() { V().S2.Assign(Copy(V().S1.Text(), V().X1, V().X2)); ShowVar(kRowS2); }

void StrX1() { V().S1.Assign(Str(V().X1)); ShowVar(kRowS1); }
void StrX2() { V().S2.Assign(Str(V().X2)); ShowVar(kRowS2); }

void ValS1() {
  const ValResult r = Val(V().S1.Text());
  V().X1 = r.value;
  V().X2 = r.code;
  ShowVar(kRowX1);
  ShowVar(kRowX2);
}
void ValS2() {
  const ValResult r = Val(V().S2.Text());
  V().X2 = r.value;
  V().X1 = r.code;
  ShowVar(kRowX1);
  ShowVar(kRowX2);
}

// X1 and X2 get random bytes; S1 and S2 random lengths over the characters
// they already hold, as an unassigned string shows what lay in memory.
void Init() {
  DeclareVar(kRowX1, kVarInteger, "X1", &Strings.X1);
  DeclareVar(kRowX2, kVarInteger, "X2", &Strings.X2);
  DeclareStringVar(kRowS1, "S1", Strings.S1);
  DeclareStringVar(kRowS2, "S2", Strings.S2);
  FillGarbage(&Strings.X1, sizeof Strings.X1 + sizeof Strings.X2);
  Strings.S1.length = static_cast<std::uint8_t>(RandomInRange(0, 10));
  Strings.S2.length = static_cast<std::uint8_t>(RandomInRange(0, 10));
  LayoutLessonScreen(true);
}

constexpr LessonStatement kStatements[] = {
    {"Readln(S1);", &ReadS1},
    {"Readln(S2);", &ReadS2},
    {"Readln(X1);", &ReadX1},
    {"Readln(X2);", &ReadX2},
    {"X1 := Length(S1);", &LengthS1},
    {"X2 := Length(S2);", &LengthS2},
    {"X1 := Pos(S1, S2);", &PosS1InS2},
    {"X2 := Pos(S2, S1);", &PosS2InS1},
    {"S1 := S2 + S1;", &S2PlusS1},
    {"S2 := S1 + S2;", &S1PlusS2},
    {"S1 := Concat(S2, S1);", &S2PlusS1},
    {"S2 := Concat(S1, S2);", &S1PlusS2},
    {"Insert(S1, S2, X1);", &InsertS1IntoS2},
    {"Insert(S2, S1, X1);", &InsertS2IntoS1},
    {"Delete(S1, X1, X2);", &DeleteFromS1},
    {"Delete(S2, X1, X2);", &DeleteFromS2},
    {"S1 := Copy(S2, X1, X2);", &CopyOfS2},
    {"S2 := Copy(S1, X1, X2);", &CopyOfS1},
    {"Str(X1, S1);", &StrX1},
    {"Str(X2, S2);", &StrX2},
    {"Val(S1, X1, X2);", &ValS1},
    {"Val(S2, X2, X1);", &ValS2},
};

}  // namespace

void StringsLesson() {
  MenuInit(LessonMenu, 1, 1, 12, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord StringsLessonRecord = {
    .number = 12,
    .group = LessonGroup::kBasicElements,
    .menuText = "Строки "_cpz,
    .run = &StringsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Strings>(),
};
