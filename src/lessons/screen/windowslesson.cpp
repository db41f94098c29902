#include "lessons/screen/windowslesson.h"

#include <array>
#include <string>

#include "console/console.h"
#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"

WindowsVars WindowsData;

namespace {

Menu* CurrentStatement = nullptr;

void ReadX1() {
  const std::uint16_t v = ReadWord(8, 1, 80);
  if (Keys.HotKeyHit) return;
  WindowsData.X1 = static_cast<std::uint8_t>(v);
  ShowVar(1);
}

void ReadY1() {
  const std::uint16_t v = ReadWord(6, 1, 25);
  if (Keys.HotKeyHit) return;
  WindowsData.Y1 = static_cast<std::uint8_t>(v);
  ShowVar(2);
}

void ReadX2() {
  const std::uint16_t v = ReadWord(8, 1, 80);
  if (Keys.HotKeyHit) return;
  WindowsData.X2 = static_cast<std::uint8_t>(v);
  ShowVar(3);
}

void ReadY2() {
  const std::uint16_t v = ReadWord(6, 1, 25);
  if (Keys.HotKeyHit) return;
  WindowsData.Y2 = static_cast<std::uint8_t>(v);
  ShowVar(4);
}

void ReadColor() {
  const std::uint16_t v = ReadWord(3, 0, 255);
  if (Keys.HotKeyHit) return;
  WindowsData.Color = static_cast<std::uint8_t>(v);
  ShowVar(5);
}

// The coordinate checks in their order; the first that fails is reported.
bool CornersAccepted() {
  const WindowsVars& v = WindowsData;
  std::string message;
  if (v.X1 < 1) message = "X1 должна быть больше   0."_cp;
  else if (v.X2 > 80) message = "X2 д. б. меньше чем  81."_cp;
  else if (v.X1 > v.X2) message = "X1 должна быть меньше или равна  X2."_cp;
  else if (v.Y1 < 1) message = "Y1 должна быть больше   0."_cp;
  else if (v.Y2 > 25) message = "Y2 д.б. меньше, чем  26."_cp;
  else if (v.Y1 > v.Y2) message = "Y1 должна бытьменьше или равна   Y2."_cp;
  if (message.empty()) return true;
  ShowError(message);
  return false;
}

// Window(X1, Y1, X2, Y2): the rectangle of the screen cleared in Color takes
// typed text until Esc or a hot key; then the screen comes back unchanged.
void ExecuteWindow() {
  if (!CornersAccepted()) return;
  const WindowsVars v = WindowsData;
  std::array<std::uint8_t, console::kScreenBytes> saved{};
  CopyFromScreen(0, saved.data(), console::kScreenBytes);
  const std::uint8_t attribute = console::TextAttr();
  const int column = console::CursorColumn(), row = console::CursorRow();

  console::SetWindow(v.X1, v.Y1, v.X2, v.Y2);
  console::SetTextAttr(v.Color);
  console::ClearWindow();

  ShowPrompt("Введите текст в окно - для остановки нажмите ESC"_cp);
  console::WaitForKey();
  ClosePrompt();

  // The prompt box used the console's attribute for its own colours.
  console::SetTextAttr(v.Color);
  SetCursorShape(Screen.startupCursorShape);
  console::GotoXY(1, 1);
  for (;;) {
    const KeyCode key = GetKey();
    if (key == kKeyEsc || Keys.HotKeyHit) break;
    if (key >= 32 && key <= 126) console::Write(std::string(1, static_cast<char>(key)));
  }

  SetCursorShape(kHiddenCursorShape);
  console::ResetWindow();
  CopyToScreen(saved.data(), 0, console::kScreenBytes);
  console::SetTextAttr(attribute);
  console::SetCursor(column, row);
}

void Init() {
  DeclareVar(1, kVarByte, "X1", &WindowsData.X1);
  DeclareVar(2, kVarByte, "Y1", &WindowsData.Y1);
  DeclareVar(3, kVarByte, "X2", &WindowsData.X2);
  DeclareVar(4, kVarByte, "Y2", &WindowsData.Y2);
  DeclareVar(5, kVarByte, "Color", &WindowsData.Color);
  FillGarbage(&WindowsData, sizeof WindowsData);
  LayoutLessonScreen(true);
}

constexpr LessonStatement kStatements[] = {
    {"Readln(X1);", &ReadX1},
    {"Readln(Y1);", &ReadY1},
    {"Readln(X2);", &ReadX2},
    {"Readln(Y2);", &ReadY2},
    {"Readln(Color);", &ReadColor},
    {"Window(X1, Y1, X2, Y2);", &ExecuteWindow},
};

}  // namespace

void WindowsLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord WindowsLessonRecord = {
    .number = 21,
    .group = LessonGroup::kScreensAndSounds,
    .menuText = "Окна   "_cpz,
    .run = &WindowsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<WindowsData>(),
};
