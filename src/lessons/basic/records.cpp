#include "lessons/basic/records.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

RecordsVars Records;

namespace {

Menu* CurrentStatement = nullptr;

constexpr int kNameLength = 10;

// The data-window rows of the fields.
constexpr int kRowXName = 1, kRowXAge = 2, kRowYName = 3, kRowYAge = 4;

void ReadName(PersonRecord& r, int row) {
  const std::string line = ReadLine(kNameLength, CharSet{});
  if (Keys.HotKeyHit) return;
  const std::size_t length = std::min<std::size_t>(line.size(), kNameLength);
  r.nameLength = static_cast<std::uint8_t>(length);
  std::memcpy(r.name, line.data(), length);
  ShowVar(row);
}

void ReadAge(PersonRecord& r, int row) {
  const std::int16_t age = ReadInteger(10, 0, 255);
  if (Keys.HotKeyHit) return;
  r.Age = static_cast<std::uint8_t>(age);
  ShowVar(row);
}

void ReadXName() { ReadName(Records.X, kRowXName); }
void ReadXAge() { ReadAge(Records.X, kRowXAge); }
void ReadYName() { ReadName(Records.Y, kRowYName); }
void ReadYAge() { ReadAge(Records.Y, kRowYAge); }

// A string assignment copies the length and the characters within it; the
// bytes beyond the length stay as they were.
void AssignName(PersonRecord& to, const PersonRecord& from) {
  to.nameLength = from.nameLength;
  std::memcpy(to.name, from.name, std::min<std::size_t>(from.nameLength, kNameLength));
}

// Shows the rows in turn, stopping when a hot key is pending.
void ShowRows(std::initializer_list<int> rows) {
  for (int row : rows) {
    ShowVar(row);
    if (Keys.HotKeyHit) return;
  }
}


void Init() {
  DeclareStringVar(kRowXName, "X.Name", &Records.X.nameLength, kNameLength);
  DeclareVar(kRowXAge, kVarByte, "X.Age", &Records.X.Age);
  DeclareStringVar(kRowYName, "Y.Name", &Records.Y.nameLength, kNameLength);
  DeclareVar(kRowYAge, kVarByte, "Y.Age", &Records.Y.Age);
  FillGarbage(&Records, sizeof Records);
  // A string never holds more characters than it has room for: the random
  // names are 0 to 10 characters long.
  Records.X.nameLength = static_cast<std::uint8_t>(RandomInRange(0, kNameLength));
  Records.Y.nameLength = static_cast<std::uint8_t>(RandomInRange(0, kNameLength));
  LayoutLessonScreen(true);
}

// The lesson's variables, as the statements name them.
RecordsVars& v = Records;

constexpr LessonStatement kStatements[] = {
    {"Readln(X.Name);", &ReadXName},
    {"Readln(X.Age);", &ReadXAge},
    {"Readln(Y.Name);", &ReadYName},
    {"Readln(Y.Age);", &ReadYAge},
    // A whole-record assignment copies the record byte for byte.
    {"X := Y;", [] { v.X = v.Y; ShowRows({kRowXName, kRowXAge}); }},
    {"Y := X;", [] { v.Y = v.X; ShowRows({kRowYName, kRowYAge}); }},
    {"X.Name := Y.Name;", [] { AssignName(v.X, v.Y); ShowRows({kRowXName}); }},
    {"Y.Name := X.Name;", [] { AssignName(v.Y, v.X); ShowRows({kRowYName}); }},
    {"X.Age := Y.Age;", [] { v.X.Age = v.Y.Age; ShowRows({kRowXAge}); }},
    {"Y.Age := X.Age;", [] { v.Y.Age = v.X.Age; ShowRows({kRowYAge}); }},
};

}  // namespace

void RecordsLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord RecordsLessonRecord = {
    .number = 14,
    .group = LessonGroup::kBasicElements,
    .menuText = "Записи "_cpz,
    .run = &RecordsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Records>(),
};
