#include "lessons/basic/arrays.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"

ArraysVars Arrays;

namespace {

Menu* CurrentStatement = nullptr;

// The cell of A[x, y] in the left window: X runs across, Y runs down.
int GridColumn(int x) { return 2 * x + 2; }
int GridRow(int y) { return y + 2; }

// The whole array as a grid with its index numbers, into the left window,
// which is the current window.
void DrawGrid() {
  const ColorSet& c = Windows.current->colours;
  WriteWinAt("X", 22, 2, c[kInverse]);
  WriteWinAt("Y", 2, 12, c[kInverse]);
  std::string numbers;
  for (int j = 1; j <= 9; ++j) numbers += " " + std::to_string(j);
  WriteWinAt(numbers, 3, 2, c[kNormal]);
  for (int i = 1; i <= 9; ++i) {
    WriteWinAt(std::to_string(i), 2, GridRow(i), c[kNormal]);
    std::string cells;
    for (int j = 1; j <= 9; ++j) {
      cells += ' ';
      cells += static_cast<char>(Arrays.A[j - 1][i - 1]);
    }
    WriteWin(cells, c[kHigh]);
  }
}

// X is tested before Y; only the first index out of 1..9 is reported.
bool IndexOutOfRange() {
  const ArraysVars& v = Arrays;
  const char* name = v.X < 1 || v.X > 9 ? "X" : v.Y < 1 || v.Y > 9 ? "Y" : nullptr;
  if (!name) return false;
  ShowError("Значение вел "_cp + name + " вне диапазона.  "_cp);
  return true;
}

void ReadC() {
  Arrays.C = ReadChar(CharSet{});
  if (!Keys.HotKeyHit) ShowVar(1);
}

void ReadX() {
  Arrays.X = static_cast<std::uint8_t>(ReadWord(3, 1, 9));
  if (!Keys.HotKeyHit) ShowVar(2);
}

void ReadY() {
  Arrays.Y = static_cast<std::uint8_t>(ReadWord(3, 1, 9));
  if (!Keys.HotKeyHit) ShowVar(3);
}

// A[X, Y] := C; the changed cell of the grid blinks and shows C.
void StoreCell() {
  if (IndexOutOfRange()) return;
  ArraysVars& v = Arrays;
  v.A[v.X - 1][v.Y - 1] = v.C;
  WindowDesc& left = Window(kLeftWindow);
  OpenWindow(left);
  const std::uint8_t high = left.colours[kHigh];
  FlashRegion(GridColumn(v.X), GridRow(v.Y), 1, high);
  WriteWinAt(std::string(1, static_cast<char>(v.C)), GridColumn(v.X), GridRow(v.Y), high);
}

// Writeln(A[X, Y]): the character goes to the I/O window.
void WriteCell() {
  if (IndexOutOfRange()) return;
  const ArraysVars& v = Arrays;
  WriteIO(std::string(1, static_cast<char>(v.A[v.X - 1][v.Y - 1])));
}

void Init() {
  DeclareVar(1, kVarChar, "C", &Arrays.C);
  DeclareVar(2, kVarByte, "X", &Arrays.X);
  DeclareVar(3, kVarByte, "Y", &Arrays.Y);
  FillGarbage(&Arrays, sizeof Arrays);
  LayoutLessonScreen(true);
  if (Keys.HotKeyHit) return;
  // The grid takes the place of the introduction text.
  OpenWindow(Window(kLeftWindow));
  ClearWindow();
  DrawGrid();
}

constexpr LessonStatement kStatements[] = {
    {"Readln(C);", &ReadC},
    {"Readln(X);", &ReadX},
    {"Readln(Y);", &ReadY},
    {"A[X, Y] := C;", &StoreCell},
    {"Writeln(A[X, Y]);", &WriteCell},
};

}  // namespace

void ArraysLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord ArraysLessonRecord = {
    .number = 13,
    .group = LessonGroup::kBasicElements,
    .menuText = "Массив"_cpz,
    .run = &ArraysLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Arrays>(),
};
