// The windows lesson from end to end: the corners and the colour read into
// five Bytes, the checks of Window(X1, Y1, X2, Y2) in their order, typing
// into the cleared rectangle of the real screen with wrap and scroll, and
// the screen given back unchanged after Esc or a hot key.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "console/console.h"
#include "lessons/screen/windowslesson.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::RowText;

using ScreenImage = std::array<std::uint8_t, console::kScreenBytes>;

ScreenImage TakeScreen() {
  ScreenImage image;
  std::memcpy(image.data(), console::Cells(), image.size());
  return image;
}

// Cells of the two images that differ outside the I/O window's interior
// (columns 55..79 of rows 2..15), where every statement echoes a line.
int DifferencesOutsideIO(const ScreenImage& a, const ScreenImage& b) {
  int differences = 0;
  for (int row = 1; row <= console::kRows; ++row)
    for (int column = 1; column <= console::kColumns; ++column) {
      if (row >= 2 && row <= 15 && column >= 55 && column <= 79) continue;
      const int at = (row - 1) * 160 + (column - 1) * 2;
      if (a[at] != b[at] || a[at + 1] != b[at + 1]) ++differences;
    }
  return differences;
}

class WindowsLessonScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(21);  // Окна
  }
  void Highlight(int n) {
    Press({kScanHome});
    for (int i = 1; i < n; ++i) Press({kScanDown});
  }
  void Choose(int n) {
    Highlight(n);
    Enter();
  }
  // The screen with Window(X1, Y1, X2, Y2) highlighted, just before Enter.
  std::shared_ptr<ScreenImage> ScreenBeforeWindow() {
    auto image = std::make_shared<ScreenImage>();
    Highlight(6);
    Check([image] { *image = TakeScreen(); });
    return image;
  }
  // Readln of the five variables, in the menu's order.
  void ReadAll(int x1, int y1, int x2, int y2, int color) {
    const int values[5] = {x1, y1, x2, y2, color};
    for (int i = 0; i < 5; ++i) {
      Choose(i + 1);
      Type(std::to_string(values[i]));
      Enter();
    }
  }
  // Window(X1, Y1, X2, Y2), and the key that ends its prompt.
  void ExecuteWindow(std::uint8_t firstKey) {
    Choose(6);
    Type(firstKey);
  }
};

TEST_F(WindowsLessonScenario, ScreenHasTheMenuAndFiveByteRows) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 21);
    // Items of width 23 with the I/O window: the menu stands in columns
    // 28..54; five variables: the divider on row 16.
    EXPECT_EQ(LessonMenu.window.x1, 28);
    EXPECT_EQ(LessonMenu.window.x2, 54);
    EXPECT_EQ(RowText(16, 28, 28), "┴");
    EXPECT_EQ(RowText(19, 2, 20), " X1     │ Byte     ");
    EXPECT_EQ(RowText(23, 2, 20), " Color  │ Byte     ");
  });
  Type(' ');
  ReadAll(10, 5, 30, 10, 30);
  Check([] {
    const WindowsVars& v = WindowsData;
    EXPECT_EQ(v.X1, 10);
    EXPECT_EQ(v.Y1, 5);
    EXPECT_EQ(v.X2, 30);
    EXPECT_EQ(v.Y2, 10);
    EXPECT_EQ(v.Color, 30);
    EXPECT_EQ(RowText(21, 21, 25), "│  30");
    EXPECT_EQ(RowText(8, 30, 52), "Window(X1, Y1, X2, Y2);");
  });
  Run();
}

TEST_F(WindowsLessonScenario, ReadersKeepToTheScreensBounds) {
  ToLesson();
  Type(' ');
  Choose(1);
  Type("81");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 80.")) << probe::ScreenText(); });
  Esc();
  Type(std::string(1, 8) + std::string(1, 8) + "0");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 80.")); });
  Esc();
  Type(std::string(1, 8) + "80");
  Enter();
  Choose(2);
  Type("26");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 25.")); });
  Esc();
  Type(std::string(2, 8) + "$19");
  Enter();
  Check([] {
    EXPECT_EQ(WindowsData.X1, 80);
    EXPECT_EQ(WindowsData.Y1, 25);
  });
  Run();
}

struct CheckCase {
  WindowsVars vars;
  std::string message;
};
std::string CaseName(const CheckCase& c) {
  using testnames::Number;
  return testnames::Identifier({"X1_", Number(c.vars.X1), "_Y1_", Number(c.vars.Y1), "_X2_", Number(c.vars.X2), "_Y2_", Number(c.vars.Y2), "_Color_", Number(c.vars.Color)});
}
void PrintTo(const CheckCase& c, std::ostream* os) { *os << CaseName(c); }

class WindowChecks : public WindowsLessonScenario,
                     public testing::WithParamInterface<CheckCase> {};

// The values before the first Readln are garbage: they are put straight
// into the variables here, as the start may leave them.
TEST_P(WindowChecks, FirstFailingCheckIsReportedAndNothingElseHappens) {
  const CheckCase& c = GetParam();
  ToLesson();
  Type(' ');
  Check([c] { WindowsData = c.vars; });
  const auto before = ScreenBeforeWindow();
  Enter();
  Check([c] {
    EXPECT_TRUE(OnScreen(c.message)) << probe::ScreenText();
    EXPECT_FALSE(OnScreen("Введите текст в окно"));
  });
  Esc();
  Check([before] {
    EXPECT_FALSE(OnScreen("Ошибка"));
    EXPECT_EQ(DifferencesOutsideIO(*before, TakeScreen()), 0);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowChecks,
    testing::Values(
        CheckCase{{0, 0, 90, 30, 7}, "X1 должна быть больше   0."},
        CheckCase{{200, 5, 250, 10, 7}, "X2 д. б. меньше чем  81."},
        CheckCase{{10, 0, 5, 30, 7}, "X1 должна быть меньше или равна  X2."},
        CheckCase{{1, 0, 80, 30, 7}, "Y1 должна быть больше   0."},
        CheckCase{{1, 1, 80, 26, 7}, "Y2 д.б. меньше, чем  26."},
        CheckCase{{1, 20, 80, 3, 7}, "Y1 должна бытьменьше или равна   Y2."}),
    testnames::ByCaseName<CheckCase>);

TEST_F(WindowsLessonScenario, TypedTextIsYellowOnBlueAndTheScreenComesBack) {
  ToLesson();
  Type(' ');
  ReadAll(10, 5, 30, 10, 0x1E);
  const auto before = ScreenBeforeWindow();
  Enter();
  Check([] {
    EXPECT_TRUE(OnScreen("Введите текст в окно - для остановки нажмите ESC"))
        << probe::ScreenText();
    // The rectangle is cleared in Color before the prompt opens over it.
    EXPECT_EQ(RowText(5, 10, 30), std::string(21, ' '));
    EXPECT_TRUE(probe::RunHasAttr(5, 10, 30, 0x1E));
    EXPECT_TRUE(probe::RunHasAttr(6, 10, 30, 0x1E));
  });
  // The key that ends the prompt is the first key typed into the window;
  // Enter, Backspace, a Cyrillic letter and an arrow insert nothing.
  Type('A');
  Type(13);
  Type(8);
  Type("ж"_cp);
  Press({kScanLeft});
  Type('b');
  Check([] {
    EXPECT_FALSE(OnScreen("Введите текст"));
    EXPECT_EQ(RowText(5, 10, 13), "Ab  ");
    EXPECT_TRUE(probe::RunHasAttr(5, 10, 30, 0x1E));
    EXPECT_EQ(console::CursorColumn(), 12);
    EXPECT_EQ(console::CursorRow(), 5);
    EXPECT_TRUE(console::CursorVisible(console::GetCursorShape()));
  });
  // Past the right edge the text goes on in the window's next row.
  Type(std::string(20, 'c'));
  Check([] {
    EXPECT_EQ(RowText(5, 10, 30), "Ab" + std::string(19, 'c'));
    EXPECT_EQ(RowText(6, 10, 11), "c ");
    // The cells beside the window keep the introduction text and the menu.
    EXPECT_EQ(RowText(5, 9, 9), "е");     // of "Введите"
    EXPECT_EQ(RowText(5, 31, 31), "e");  // of "Readln(Y2);"
  });
  Esc();
  Check([before] {
    EXPECT_EQ(DifferencesOutsideIO(*before, TakeScreen()), 0);
    EXPECT_FALSE(console::CursorVisible(console::GetCursorShape()));
    EXPECT_EQ(RowText(12, 55, 77), "Window(X1, Y1, X2, Y2);");
  });
  Run();
}

TEST_F(WindowsLessonScenario, FullWindowScrollsUpWhenItsBottomRowIsPassed) {
  ToLesson();
  Type(' ');
  ReadAll(5, 3, 6, 4, 0x70);
  ExecuteWindow('a');
  Type("bc");
  Check([] {
    EXPECT_EQ(RowText(3, 5, 6), "ab");
    EXPECT_EQ(RowText(4, 5, 6), "c ");
  });
  // The last cell of the bottom row written: the window scrolls up one row.
  Type("de");
  Check([] {
    EXPECT_EQ(RowText(3, 5, 6), "cd");
    EXPECT_EQ(RowText(4, 5, 6), "e ");
    EXPECT_TRUE(probe::RunHasAttr(4, 5, 6, 0x70));
    // Nothing around the window moved.
    EXPECT_NE(RowText(2, 5, 6), "ab");
    EXPECT_NE(RowText(5, 5, 6), "e ");
  });
  Esc();
  Check([] { EXPECT_FALSE(OnScreen("cd")); });
  Run();
}

TEST_F(WindowsLessonScenario, WholeScreenWindowCoversTheKeyBarRow) {
  ToLesson();
  Type(' ');
  ReadAll(1, 1, 80, 25, 0x1E);
  ExecuteWindow('x');
  Type(std::string(79, 'x') + "y");
  Check([] {
    EXPECT_EQ(RowText(1), std::string(80, 'x'));
    EXPECT_EQ(RowText(2, 1, 2), "y ");
    EXPECT_EQ(RowText(25), std::string(80, ' '));
    EXPECT_TRUE(probe::RunHasAttr(25, 1, 80, 0x1E));
  });
  Esc();
  Check([] {
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
    EXPECT_EQ(RowText(1, 1, 1), "╔");
  });
  Run();
}

TEST_F(WindowsLessonScenario, HotKeysEndTheTypingAndRestoreTheScreen) {
  ToLesson();
  Type(' ');
  ReadAll(1, 1, 80, 25, 0x1E);
  ExecuteWindow('q');
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("рестарт   примера")) << probe::ScreenText();
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
    EXPECT_NE(AttrAt(40, 20), 0x1E);
    EXPECT_EQ(console::Console.window.x2 - console::Console.window.x1, 79);
  });
  Type(' ');
  Check([] { EXPECT_EQ(SelectedItem, 1); });
  ReadAll(20, 2, 40, 8, 0x1E);
  ExecuteWindow('q');
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(CurrentMenu, &ScreensSoundsMenu);
    EXPECT_FALSE(OnScreen("q"));
  });
  Run();
}

TEST_F(WindowsLessonScenario, HelpWhileTypingReturnsToTheWindow) {
  ToLesson();
  Type(' ');
  ReadAll(10, 5, 30, 10, 0x1E);
  ExecuteWindow('a');
  Press({kScanF1});
  Check([] { EXPECT_EQ(Windows.current, &Window(kHelpWindow)); });
  Esc();
  Type('b');
  Check([] {
    EXPECT_EQ(RowText(5, 10, 12), "ab ");
    EXPECT_TRUE(probe::RunHasAttr(5, 10, 12, 0x1E));
  });
  Esc();
  Run();
}

}  // namespace
}  // namespace shelltest
