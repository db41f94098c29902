// The program from start to stop: the start window, the main menu tree and
// its windows, the stop paths, the lesson starter and a fatal stop.
#include <string>
#include <tuple>
#include <vector>

#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::RowText;

struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect&) const = default;
};
Rect RectOf(const WindowDesc& w) { return {w.x1, w.y1, w.x2, w.y2}; }
std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << r.x1 << "," << r.y1 << ".." << r.x2 << "," << r.y2;
}

TEST_F(ShellScenario, StartWindowStandsOverTheMainMenuUntilAKey) {
  Check([] {
    // Double frame at columns 20..60, rows 8..16, in the start window's
    // colours (border 1Eh, text 1Fh), centred lines in a 38-character field.
    EXPECT_EQ(RowText(8, 20, 60), "╔═══════════════════════════════════════╗");
    EXPECT_EQ(RowText(16, 20, 60), "╚═══════════════════════════════════════╝");
    EXPECT_EQ(RowText(10, 21, 59), "               Вельмира                ");
    EXPECT_EQ(RowText(12, 21, 58), "             Версии  4.00             ");
    EXPECT_EQ(RowText(13, 21, 58), "        Версия программы: 1.1         ");
    EXPECT_EQ(AttrAt(20, 8), 0x1E);
    EXPECT_EQ(AttrAt(36, 10), 0x1F);
    // The main menu lies behind it, the main menu key bar on row 25.
    EXPECT_EQ(RowText(2, 13, 35), "┌───── Глав.Меню ─────┐");
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
    EXPECT_EQ(Window(kStartWindow).state, 1);
  });
  Press({kScanDown});
  Check([] {
    // The key that closed the start window moved the main menu's highlight.
    EXPECT_EQ(Window(kStartWindow).state, 0);
    EXPECT_EQ(MainMenu.current, 2);
    EXPECT_EQ(RowText(10, 20, 60).find("Вельмира"), std::string::npos);
    EXPECT_EQ(Windows.boundY2, 24);
    EXPECT_EQ(Window(kHelpWindow).title, "  Подсказка "_cp);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(out.str(), "");
  // The exit steps leave a blank screen in attribute 7 and the start-up cursor.
  EXPECT_EQ(RowText(2), std::string(80, ' '));
  EXPECT_EQ(AttrAt(13, 2), 7);
  EXPECT_EQ(console::GetCursorShape(), Screen.startupCursorShape);
}

TEST_F(ShellScenario, StartLineIsCentredInItsField) {
  Check([] {
    const std::string line = cp866::ToUtf8(Center(kReleaseLine, 38));
    EXPECT_EQ(RowText(14, 21, 58), line);
  });
  Run();
}

TEST_F(ShellScenario, TreeWindowsComeOutWhereTheyBelong) {
  // Key paths from the main menu to each menu, and the window it opens in.
  const std::vector<std::tuple<std::vector<Scan>, int, Menu*, Rect>> cases = {
      {{}, 0, &MainMenu, {13, 2, 35, 10}},
      {{}, 1, &ElementsMenu, {17, 3, 41, 24}},
      {{kScanDown}, 1, &ScreensSoundsMenu, {17, 4, 36, 10}},
      {{kScanDown, kScanDown}, 1, &OtherTopicsMenu, {17, 4, 37, 14}},
      {{kScanDown, kScanDown, kScanDown}, 1, &ModesMenu, {17, 4, 44, 12}},
      {{kScanDown, kScanDown, kScanDown}, 2, &ColourTargetMenu, {21, 6, 42, 22}},
      {{kScanDown, kScanDown, kScanDown}, 3, &ColourAttributeMenu, {25, 8, 44, 17}},
  };
  for (const auto& [moves, enters, menu, rect] : cases) {
    Press({kScanHome});
    for (Scan s : moves) Press({s});
    for (int i = 0; i < enters; ++i) Enter();
    Check([menu = menu, rect = rect] {
      EXPECT_EQ(CurrentMenu, menu);
      EXPECT_EQ(RectOf(menu->window), rect) << menu->window.title;
      EXPECT_EQ(Windows.current, &menu->window);
    });
    for (int i = 0; i < enters; ++i) Esc();
  }
  Run();
}

TEST_F(ShellScenario, AttributeMenuIsTitledByTheTargetAndWidensForLongNames) {
  Press({kScanDown, kScanDown, kScanDown});
  Enter();  // Режимы
  Enter();  // Устан.  Цветов
  Press({kScanDown, kScanDown, kScanDown});
  Enter();  // Окно объявления
  Check([] {
    EXPECT_EQ(ColourAttributeMenu.window.title, " Окно объявления "_cp);
    EXPECT_EQ(RectOf(ColourAttributeMenu.window), (Rect{25, 8, 45, 17}));
  });
  Esc();
  Press({kScanUp});
  Enter();  // Окно Примера
  Check([] {
    EXPECT_EQ(ColourAttributeMenu.window.title, " Окно Примера "_cp);
    EXPECT_EQ(RectOf(ColourAttributeMenu.window), (Rect{25, 8, 44, 17}));
  });
  Run();
}

TEST_F(ShellScenario, UpOnTheFirstItemHighlightsStopAndEscDoesNothingAtTheRoot) {
  Press({kScanUp});
  Check([] {
    EXPECT_EQ(MainMenu.current, 5);
    // The highlight bar covers the interior row of "Стоп" (row 8).
    EXPECT_EQ(RowText(8, 14, 34), " Стоп                ");
    EXPECT_EQ(AttrAt(15, 8), MainMenu.window.colours[kHigh]);
  });
  Esc();
  Check([] {
    EXPECT_EQ(CurrentMenu, &MainMenu);
    EXPECT_EQ(MainMenu.window.state, 1);
  });
  Press({kScanDown});
  Check([] { EXPECT_EQ(MainMenu.current, 1); });
  Run();
}

TEST_F(ShellScenario, StopEndsTheProgram) {
  Press({kScanUp});
  Enter();
  EXPECT_EQ(Run(false), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(ShellScenario, AltXEndsTheProgramFromADeepMenu) {
  Press({kScanDown, kScanDown, kScanDown});
  Enter();
  Enter();
  Enter();
  EXPECT_EQ(Run(), 0);
}

TEST_F(ShellScenario, CtrlBreakKeysDoNotStopTheProgram) {
  Type(3);   // Ctrl-C
  Type(26);  // Ctrl-Z
  Check([] { EXPECT_EQ(CurrentMenu, &MainMenu); });
  EXPECT_EQ(Run(), 0);
}

TEST_F(ShellScenario, EnterAtTheStartWindowOpensTheElementsMenu) {
  Enter();
  Check([] { EXPECT_EQ(CurrentMenu, &ElementsMenu); });
  Run();
}

TEST_F(ShellScenario, LetterFStartsTheForLessonAndTheTreeComesBack) {
  Enter();
  Type('f');
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 7);
    EXPECT_EQ(LessonName, " For цикл "_cp);
    EXPECT_NE(probe::ScreenText().find("старт   примера"), std::string::npos)
        << probe::ScreenText();
  });
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(ElementsMenu.current, 7);
    EXPECT_EQ(LessonName, " For цикл "_cp);
    EXPECT_EQ(Window(kQuestionsWindow).title, " For цикл Диал "_cp);
    EXPECT_EQ(Window(kHelpWindow).title, " Подсказка! "_cp);
    EXPECT_EQ(Shell.LessonNumber, 0);
    // The path is drawn again: the main menu and the group with the lesson's
    // item highlighted, and the main menu key bar.
    EXPECT_EQ(CurrentMenu, &ElementsMenu);
    EXPECT_EQ(Windows.count, 2);
    EXPECT_EQ(Windows.stack[1], &MainMenu.window);
    EXPECT_EQ(Windows.stack[2], &ElementsMenu.window);
    EXPECT_EQ(RowText(11, 18, 40), " For цикл              ");
    EXPECT_EQ(AttrAt(19, 11), ElementsMenu.window.colours[kHigh]);
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
  });
  Run();
}

// Every item of the three groups starts its lesson: the first wait is the
// lesson's start prompt over its screen.
TEST_F(ShellScenario, EveryLessonItemStartsItsLesson) {
  for (int lesson = 1; lesson <= 28; ++lesson) {
    OpenLesson(lesson);
    Check([lesson] {
      EXPECT_EQ(Shell.LessonNumber, lesson);
      EXPECT_NE(probe::ScreenText().find("Нажми F1 - подсказка или любую клавишу   -   старт"),
                std::string::npos)
          << "lesson " << lesson << "\n" << probe::ScreenText();
    });
    Press({kScanF10});
    Esc();
  }
  Check([] { EXPECT_EQ(Shell.LessonNumber, 0); });
  Run();
}

TEST_F(ShellScenario, LessonNumbersFollowTheItemsOfEachGroup) {
  struct Case {
    std::vector<Scan> toGroup;
    int item;
    int lesson;
    const char* name;
  };
  const std::vector<Case> cases = {
      {{}, 18, 18, " Типир.файлы "},
      {{kScanDown}, 2, 20, " Звуки "},
      {{kScanDown, kScanDown}, 7, 28, " Дв.деревья "},
  };
  for (const Case& c : cases) {
    Press({kScanHome});
    for (Scan s : c.toGroup) Press({s});
    Enter();
    Press({kScanHome});
    for (int i = 1; i < c.item; ++i) Press({kScanDown});
    Enter();
    // The first wait of the lesson: its start prompt.
    Check([c] {
      EXPECT_EQ(LessonName, cp866::FromUtf8Lossy(c.name));
      EXPECT_EQ(Shell.LessonNumber, c.lesson);
    });
    // Esc passes the start prompt; F10 then leaves the lesson and is
    // ignored in the menus.
    Esc();
    Press({kScanF10});
    Check([] {
      EXPECT_EQ(Shell.LessonNumber, 0);
      EXPECT_EQ(Window(kHelpWindow).title, " Подсказка! "_cp);
    });
    Esc();
  }
  Run();
}

TEST_F(ShellScenario, FatalStopRestoresTheScreenAndPrintsItsMessageLast) {
  Press({kScanDown, kScanDown, kScanDown});
  Check([] { Fatal("Плохой спр. файл. Выполните прог LEAFBIND.EXE."_cp); });
  EXPECT_EQ(RunProgram(host, out), 0);
  EXPECT_EQ(out.str(), "Плохой спр. файл. Выполните прог LEAFBIND.EXE.\n");
  EXPECT_EQ(Windows.count, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowText(r), std::string(80, ' ')) << r;
  EXPECT_EQ(AttrAt(40, 12), 7);
}

TEST_F(ShellScenario, NoMemoryForAWindowIsAFatalStop) {
  Check([] { Heap.capacity = Heap.used; });
  Enter();
  EXPECT_EQ(RunProgram(host, out), 0);
  EXPECT_EQ(out.str(), "Недостаточно памяти новому окну  - 1 уже распределено. \n");
}

}  // namespace
}  // namespace shelltest
