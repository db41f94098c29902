// The menu loop on the headless host: a small main tree (a root with two
// submenus, an action that clears the screen as a lesson does, and "Стоп")
// and a lesson statement menu of 20 statements with a label, driven by key
// scripts.
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "support/case_names.h"

namespace {

using namespace menutest;

Menu Root, Elements, Screens;
Menu* Current = nullptr;

// What the actions and hooks saw.
struct Record {
  std::vector<std::string> events;
  int screensHookRuns = 0;
  int selected = 0;
  bool ioCurrentInHandler = false;
  std::string ioRowInHandler;
  std::uint8_t ioAttrInHandler = 0;
};
Record Seen;

const std::vector<std::string>& ElementTexts() {
  static const std::vector<std::string> texts = {
      "Целые   "_cp, "Слова"_cp, "Символы   "_cp, "Вещественные"_cp,
      "If оператор "_cp, "Case оператор "_cp, "For цикл"_cp, "While цикл"_cp,
      "Repeat until цикл"_cp, "Скалярный тип   "_cp, "Множ"_cp, "Строки "_cp,
      "Массив"_cp, "Записи "_cp, "Процедуры / Функции "_cp, "Передача парамет."_cp,
      "Текст-файл"_cp, "Типир.файлы"_cp};
  return texts;
}

// Like the lesson starter: the lesson's screen replaces everything, and the
// menu windows are released and the window stack emptied when it ends.
void RunLessonLike() {
  Seen.events.push_back("lesson " + std::to_string(Current->current));
  console::SetTextAttr(7);
  console::ClearWindow();
  DisposeWindow(Elements.window);
  DisposeWindow(Root.window);
  Windows.count = 0;
  Windows.current = nullptr;
}

void StopLike() {
  Keys.HotKeyHit = true;
  Keys.LastHotKey = kKeyAltX;
}

void Other() { Seen.events.push_back("other"); }
void Colours() { Seen.events.push_back("Colours"); }
void Sound() { Seen.events.push_back("Sound"); }
void ScreenItem() { Seen.events.push_back("Screen"); }

// Renames its first item on every entry and has the menu laid out again.
void ScreensHook() {
  ++Seen.screensHookRuns;
  Screens.Item(1).text = "Colours " + std::to_string(Seen.screensHookRuns);
  Screens.count = 0;
}

void DrawLessonMenu() {
  OpenWindow(LessonMenu.window);
  DrawMenu(LessonMenu);
}

void Statement() {
  Seen.selected = SelectedItem;
  Seen.ioCurrentInHandler = Windows.current == &Window(kIOWindow);
  Seen.ioRowInHandler = probe::RowText(2, 60, 68);
  Seen.ioAttrInHandler = probe::AttrAt(60, 2);
}

void StatementThatReadsAKey() {
  Seen.selected = SelectedItem;
  GetKey();
}

void RaiseF10() {
  Keys.HotKeyHit = true;
  Keys.LastHotKey = kKeyF10;
}

class MenuLoopBase : public MenuScenario {
 protected:
  void SetUp() override {
    MenuScenario::SetUp();
    Seen = Record{};
    Windows.boundY2 = 24;  // the start window has been shown
    SetCursorShape(0x0607);
    for (Menu* m : {&Root, &Elements, &Screens}) MenuClear(*m);
    Current = nullptr;
  }
  void TearDown() override {
    for (Menu* m : {&Root, &Elements, &Screens}) MenuClear(*m);
    MenuScenario::TearDown();
  }

  static void BuildTree() {
    MenuInit(Root, 13, 2, 0, false, "Глав.Меню"_cp, nullptr, nullptr);
    MenuAddItem(Root, 1, "Основные  элементы "_cp, kSubmenuItem, &Elements);
    MenuAddItem(Root, 2, "Экраны и Звуки"_cp, kSubmenuItem, &Screens);
    MenuAddItem(Root, 3, "Другие заглавия"_cp, kActionItem, Other);
    MenuAddItem(Root, 4, "Режимы "_cp, kActionItem, Other);
    MenuAddItem(Root, 5, "Стоп"_cp, kActionItem, StopLike);

    MenuInit(Elements, 0, 0, 0, false, "Основные  элементы "_cp, nullptr, &Root);
    for (std::size_t i = 0; i < ElementTexts().size(); ++i)
      MenuAddItem(Elements, static_cast<int>(i + 1), ElementTexts()[i], kActionItem,
                  RunLessonLike);

    MenuInit(Screens, 0, 0, 0, false, "Экраны и Звуки"_cp, ScreensHook, &Root);
    MenuAddItem(Screens, 1, "Colours", kActionItem, Colours);
    MenuAddItem(Screens, 2, "Sound", kActionItem, Sound);
    MenuAddItem(Screens, 3, "Screen", kActionItem, ScreenItem);
    SetHotKeys(3);
  }

  // 20 statements, 13 visible, item 3 a label.
  static void BuildLessonMenu(void (*handler)() = Statement) {
    MenuInit(LessonMenu, 1, 1, 13, true, "", DrawLessonMenu, nullptr);
    for (int i = 1; i <= 20; ++i)
      MenuAddItem(LessonMenu, i, "X := " + std::to_string(i) + ";", kActionItem, handler);
    MenuAddItem(LessonMenu, 3, " Метка "_cp, kActionItem, nullptr);
    SetHotKeys(0);
  }

  // Runs the loop; false when it was still waiting when the script ran out.
  static bool Run(Menu& root) {
    try {
      MenuRun(root, Current);
      return true;
    } catch (const console::ScriptExhausted&) {
      return false;
    }
  }
};

// --- moving the highlight --------------------------------------------------

struct MoveCase {
  const char* name;
  bool lesson;
  std::vector<Scan> keys;
  int current, top, bottom;
};
std::string CaseName(const MoveCase& c) { return c.name; }
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MenuMoves : public MenuLoopBase, public testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoves, KeysMoveTheHighlightAndTheView) {
  const MoveCase& c = GetParam();
  Menu& menu = c.lesson ? LessonMenu : Root;
  if (c.lesson) BuildLessonMenu(); else BuildTree();
  Press(c.keys);
  host.AddCheck([&] { EXPECT_TRUE(ItemRowHasAttr(menu, c.current, kHighAttr)); });
  Press({c.lesson ? kScanAltR : kScanAltX});

  ASSERT_TRUE(Run(menu)) << probe::ScreenText();
  EXPECT_EQ(menu.current, c.current);
  EXPECT_EQ(menu.top, c.top);
  EXPECT_EQ(menu.bottom, c.bottom);
  const std::string& text = menu.Item(c.current).text;
  EXPECT_EQ(ItemRowBytes(menu, c.current).substr(1, text.size()), text);
  if (c.lesson) {  // Alt-R returned with the highlight removed
    EXPECT_TRUE(ItemRowHasAttr(menu, c.current, kNormalAttr));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuMoves,
    testing::Values(
        MoveCase{"UpOnFirstWrapsToLastWhenAllVisible", false, {kScanUp}, 5, 1, 5},
        MoveCase{"DownOnLastWrapsToFirst", false, {kScanUp, kScanDown}, 1, 1, 5},
        MoveCase{"DownMovesOne", false, {kScanDown, kScanDown}, 3, 1, 5},
        MoveCase{"EndThenHome", false, {kScanEnd, kScanHome}, 1, 1, 5},
        MoveCase{"PgDnToBottom", false, {kScanPgDn}, 5, 1, 5},
        MoveCase{"PgUpToTop", false, {kScanPgDn, kScanPgUp}, 1, 1, 5},
        MoveCase{"DownStepsOverLabel", true, {kScanDown, kScanDown}, 4, 1, 13},
        MoveCase{"UpStepsOverLabel", true, {kScanDown, kScanDown, kScanUp}, 2, 1, 13},
        MoveCase{"DownOnLastRowScrollsByOne", true,
                 {kScanDown, kScanDown, kScanDown, kScanDown, kScanDown, kScanDown,
                  kScanDown, kScanDown, kScanDown, kScanDown, kScanDown, kScanDown},
                 14, 2, 14},
        MoveCase{"NoWrapAtEndWhileScrolled", true, {kScanEnd, kScanDown}, 20, 8, 20},
        MoveCase{"NoWrapAtTopWhileScrolled", true, {kScanUp}, 1, 1, 13},
        MoveCase{"UpOnFirstVisibleRowScrollsBack", true, {kScanEnd, kScanPgUp, kScanUp}, 7, 7, 19},
        MoveCase{"PgDnToBottomOfView", true, {kScanPgDn}, 13, 1, 13},
        MoveCase{"PgDnOnBottomTurnsThePage", true, {kScanPgDn, kScanPgDn}, 20, 8, 20},
        MoveCase{"PgUpToTopOfView", true, {kScanEnd, kScanPgUp}, 8, 8, 20},
        MoveCase{"PgUpOnTopTurnsThePage", true, {kScanEnd, kScanPgUp, kScanPgUp}, 1, 1, 13},
        MoveCase{"HomeScrollsBackToTheTop", true, {kScanEnd, kScanHome}, 1, 1, 13}),
    testnames::ByCaseName<MoveCase>);

TEST_F(MenuLoopBase, ScrolledLessonMenuShowsBothArrows) {
  BuildLessonMenu();
  for (int i = 0; i < 12; ++i) Press({kScanDown});
  Press({kScanAltR});
  ASSERT_TRUE(Run(LessonMenu));
  EXPECT_EQ(probe::RowText(16, 2, 11), "Ещё.    ↑↓");
  EXPECT_EQ(ItemRowText(LessonMenu, 2), " X := 2;  ");  // the first row of the view
}

// --- submenus, Esc and Alt-X ----------------------------------------------

TEST_F(MenuLoopBase, EscClosesSubmenuAndParentKeepsItsHighlight) {
  BuildTree();
  const auto before = console::Console.cells;
  Type(kKeyEnter);
  Press({kScanDown, kScanDown});
  host.AddCheck([&] {
    EXPECT_EQ(Current, &Elements);
    EXPECT_EQ(Elements.window.x1, 17);
    EXPECT_EQ(Elements.window.y1, 3);
    EXPECT_EQ(Elements.window.y2, 24);
    EXPECT_TRUE(ItemRowHasAttr(Elements, 3, kHighAttr));
  });
  Type(kKeyEsc);
  host.AddCheck([&] {
    EXPECT_EQ(Current, &Root);
    EXPECT_EQ(Windows.current, &Root.window);
    EXPECT_EQ(Elements.window.state, 2);  // closed, face kept
    EXPECT_TRUE(ItemRowHasAttr(Root, 1, kHighAttr));
    EXPECT_EQ(probe::AttrAt(40, 20), before[CellOffset(40, 20) + 1]);  // uncovered again
  });
  Type(kKeyEnter);
  host.AddCheck([&] { EXPECT_TRUE(ItemRowHasAttr(Elements, 3, kHighAttr)); });
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
  EXPECT_TRUE(Seen.events.empty());
}

TEST_F(MenuLoopBase, EscAtTheRootDoesNothing) {
  BuildTree();
  std::array<std::uint8_t, console::kScreenBytes> shown{};
  host.AddCheck([&] { shown = console::Console.cells; });
  Type(kKeyEsc);
  host.AddCheck([&] {
    EXPECT_EQ(console::Console.cells, shown);
    EXPECT_EQ(Current, &Root);
    EXPECT_EQ(Windows.count, 1);
  });
  Press({kScanAltX});
  EXPECT_TRUE(Run(Root));
}

TEST_F(MenuLoopBase, AltXInASubmenuClearsTheScreenAndReleasesThePath) {
  BuildTree();
  Type(kKeyEnter);
  host.AddCheck([&] { EXPECT_EQ(GetCursorShape(), kHiddenCursorShape); });
  Press({kScanAltX, kScanDown});
  ASSERT_TRUE(Run(Root));
  EXPECT_FALSE(host.ScriptDone());  // nothing read after Alt-X
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(probe::RowText(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(probe::RunHasAttr(row, 1, 80, 7)) << row;
  }
  EXPECT_EQ(Root.count, 0);
  EXPECT_EQ(Elements.count, 0);
  EXPECT_EQ(Root.window.state, 0);
  EXPECT_EQ(Elements.window.state, 0);
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(Windows.current, nullptr);
  EXPECT_EQ(GetCursorShape(), Screen.startupCursorShape);
}

TEST_F(MenuLoopBase, AltXAtTheRootLeavesTheMenuOnScreen) {
  BuildTree();
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
  EXPECT_EQ(probe::RowText(2, 13, 13), "┌");
  EXPECT_TRUE(ItemRowHasAttr(Root, 1, kHighAttr));
  EXPECT_EQ(Root.window.state, 1);
  EXPECT_EQ(GetCursorShape(), Screen.startupCursorShape);
}

TEST_F(MenuLoopBase, AnActionRaisingAltXEndsTheLoop) {
  BuildTree();
  Press({kScanUp});
  Type(kKeyEnter);
  Press({kScanDown});
  ASSERT_TRUE(Run(Root));
  EXPECT_FALSE(host.ScriptDone());
  EXPECT_EQ(Root.current, 5);
  EXPECT_EQ(Keys.LastHotKey, kKeyAltX);
  EXPECT_EQ(GetCursorShape(), Screen.startupCursorShape);
}

// --- choosing ------------------------------------------------------------

TEST_F(MenuLoopBase, ActionThatClearedTheScreenGetsThePathRebuilt) {
  BuildTree();
  Type(kKeyEnter);
  Press({kScanDown, kScanDown, kScanDown});
  Type(kKeyEnter);
  host.AddCheck([&] {
    EXPECT_EQ(Seen.events, std::vector<std::string>{"lesson 4"});
    EXPECT_EQ(Current, &Elements);
    ASSERT_EQ(Windows.count, 2);
    EXPECT_EQ(Windows.stack[1], &Root.window);
    EXPECT_EQ(Windows.stack[2], &Elements.window);
    EXPECT_EQ(Windows.current, &Elements.window);
    EXPECT_EQ(probe::RowText(2, 13, 13), "┌");
    EXPECT_TRUE(probe::RunHasAttr(4, 14, 16, kHighAttr));  // what Elements leaves of item 1
    EXPECT_TRUE(ItemRowHasAttr(Elements, 4, kHighAttr));
    EXPECT_NE(probe::RowText(25).find("Пред.Меню"), std::string::npos);
    EXPECT_EQ(GetCursorShape(), kHiddenCursorShape);
  });
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
}

TEST_F(MenuLoopBase, LetterOfASingleItemChoosesItAtOnce) {
  BuildTree();
  Type(kKeyEnter);
  Type('f');
  host.AddCheck([&] {
    EXPECT_EQ(Seen.events, std::vector<std::string>{"lesson 7"});  // "For цикл"
    EXPECT_TRUE(ItemRowHasAttr(Elements, 7, kHighAttr));
  });
  Type('C');  // "Case оператор "
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
  EXPECT_EQ(Seen.events, (std::vector<std::string>{"lesson 7", "lesson 6"}));
}

TEST_F(MenuLoopBase, LetterOfSeveralItemsMovesTheHighlightOnly) {
  BuildTree();
  Press({kScanDown});
  Type(kKeyEnter);
  const std::vector<int> expected = {2, 3, 2};
  for (int n : expected) {
    Type('s');
    host.AddCheck([&, n] {
      EXPECT_EQ(Screens.current, n);
      EXPECT_TRUE(ItemRowHasAttr(Screens, n, kHighAttr));
      EXPECT_TRUE(Seen.events.empty());
    });
  }
  Type('c');  // one item only: chosen
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
  EXPECT_EQ(Seen.events, std::vector<std::string>{"Colours"});
}

// A drop-down menu of ten items with five rows visible: a first letter of
// an item outside the view scrolls the view to it; the item is chosen at
// once when no other item begins with that letter.
Menu Scrolled;
std::vector<std::string> ScrolledChoices;
void ChooseScrolled() { ScrolledChoices.push_back(std::to_string(Scrolled.current)); }

struct LetterCase {
  const char* name;
  std::vector<Scan> moves;  // pressed before the letters
  std::string letters;
  int current, top, bottom;
  std::vector<std::string> chosen;  // the items chosen, in order
  const char* moreLine;             // the "Ещё." line under the items
};
std::string CaseName(const LetterCase& c) { return c.name; }
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class ScrolledMenuLetters : public MenuLoopBase, public testing::WithParamInterface<LetterCase> {
 protected:
  void SetUp() override {
    MenuLoopBase::SetUp();
    MenuClear(Scrolled);
    ScrolledChoices.clear();
    static const char* const kTexts[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",
                                         "Foxtrot", "Golf", "Bravo two", "India", "Juliet"};
    MenuInit(Scrolled, 13, 2, 5, false, "Scrolled", nullptr, nullptr);
    for (int i = 1; i <= 10; ++i)
      MenuAddItem(Scrolled, i, kTexts[i - 1], kActionItem, ChooseScrolled);
    SetHotKeys(3);
  }
  void TearDown() override {
    MenuClear(Scrolled);
    MenuLoopBase::TearDown();
  }
};

TEST_P(ScrolledMenuLetters, LetterOutsideTheViewScrollsToItsItem) {
  const LetterCase& c = GetParam();
  Press(c.moves);
  for (char letter : c.letters) Type(static_cast<std::uint8_t>(letter));
  host.AddCheck([&] {
    EXPECT_EQ(Scrolled.current, c.current);
    EXPECT_EQ(Scrolled.top, c.top);
    EXPECT_EQ(Scrolled.bottom, c.bottom);
    // The rows show the view: its first row holds item top, the current
    // item is highlighted on its own row.
    EXPECT_EQ(ItemRowBytes(Scrolled, c.top).substr(1, Scrolled.Item(c.top).text.size()),
              Scrolled.Item(c.top).text);
    EXPECT_TRUE(ItemRowHasAttr(Scrolled, c.current, kHighAttr));
    EXPECT_EQ(probe::RowText(Scrolled.window.y1 + 7, Scrolled.window.x1 + 1,
                             Scrolled.window.x2 - 1),
              c.moreLine);
    EXPECT_EQ(ScrolledChoices, c.chosen);
  });
  Press({kScanAltX});
  ASSERT_TRUE(Run(Scrolled)) << probe::ScreenText();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrolledMenuLetters,
    testing::Values(
        LetterCase{"SingleItemBelowTheViewIsChosen", {}, "I", 9, 5, 9, {"9"}, "Ещё.      ↑↓"},
        LetterCase{"LowerCaseLetterToo", {}, "j", 10, 6, 10, {"10"}, "Ещё.      ↑ "},
        LetterCase{"SingleItemAboveTheViewIsChosen", {kScanEnd}, "A", 1, 1, 5, {"1"},
                   "Ещё.       ↓"},
        LetterCase{"SharedLetterFirstStopsInTheView", {}, "B", 2, 1, 5, {}, "Ещё.       ↓"},
        LetterCase{"SharedLetterThenBelowTheView", {}, "BB", 8, 4, 8, {}, "Ещё.      ↑↓"},
        LetterCase{"SharedLetterWrapsAboveTheView", {}, "BBB", 2, 2, 6, {},
                   "Ещё.      ↑↓"},
        LetterCase{"LetterOfNoItemLeavesTheView", {kScanEnd}, "Z", 10, 6, 10, {},
                   "Ещё.      ↑ "}),
    testnames::ByCaseName<LetterCase>);

TEST_F(MenuLoopBase, CyrillicLettersAndOtherKeysDoNothing) {
  BuildTree();
  Type(kKeyEnter);
  Type("Ц"_cp[0]);
  Type("ф"_cp[0]);
  Type('9');
  host.AddCheck([&] {
    EXPECT_EQ(Elements.current, 1);
    EXPECT_TRUE(Seen.events.empty());
    EXPECT_EQ(Current, &Elements);
  });
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
}

TEST_F(MenuLoopBase, HookRunsOnEveryEntryAndCanHaveTheMenuLaidOutAgain) {
  BuildTree();
  Press({kScanDown});
  Type(kKeyEnter);
  host.AddCheck([&] {
    EXPECT_EQ(Seen.screensHookRuns, 1);
    EXPECT_EQ(ItemRowText(Screens, 1).substr(0, 11), " Colours 1 ");
  });
  Type(kKeyEnter);  // an action that leaves the screen alone: no new entry
  Type(kKeyEsc);
  Type(kKeyEnter);
  host.AddCheck([&] {
    EXPECT_EQ(Seen.screensHookRuns, 2);
    EXPECT_EQ(ItemRowText(Screens, 1).substr(0, 11), " Colours 2 ");
  });
  Press({kScanAltX});
  ASSERT_TRUE(Run(Root));
  EXPECT_EQ(Seen.events, std::vector<std::string>{"Colours"});
}

// --- lesson menus --------------------------------------------------------

TEST_F(MenuLoopBase, LessonStatementIsEchoedIntoTheIOWindowBeforeItsHandler) {
  BuildLessonMenu();
  Press({kScanDown});
  Type(kKeyEnter);
  host.AddCheck([&] {
    EXPECT_EQ(Windows.current, &LessonMenu.window);
    EXPECT_TRUE(ItemRowHasAttr(LessonMenu, 2, kHighAttr));
  });
  Press({kScanAltR});
  ASSERT_TRUE(Run(LessonMenu));
  EXPECT_EQ(Seen.selected, 2);
  EXPECT_TRUE(Seen.ioCurrentInHandler);
  EXPECT_EQ(Seen.ioRowInHandler, "X := 2;  ");
  EXPECT_EQ(Seen.ioAttrInHandler, Window(kIOWindow).colours[kNormal]);
  EXPECT_EQ(Window(kIOWindow).cursorY, 2);  // the echo ended its line
}

TEST_F(MenuLoopBase, NoEchoWhenTheLessonHasNoIOWindow) {
  BuildLessonMenu();
  Window(kIOWindow).x1 = 0;
  Type(kKeyEnter);
  Press({kScanAltR});
  ASSERT_TRUE(Run(LessonMenu));
  EXPECT_EQ(Seen.selected, 1);
  EXPECT_FALSE(Seen.ioCurrentInHandler);
  EXPECT_EQ(Window(kIOWindow).state, 0);
}

TEST_F(MenuLoopBase, HotKeyInAHandlerReturnsWithTheHighlightRemoved) {
  BuildLessonMenu(StatementThatReadsAKey);
  Press({kScanDown});
  Type(kKeyEnter);
  Press({kScanAltR, kScanDown});
  ASSERT_TRUE(Run(LessonMenu));
  EXPECT_FALSE(host.ScriptDone());
  EXPECT_EQ(Seen.selected, 2);
  EXPECT_TRUE(Keys.HotKeyHit);
  EXPECT_EQ(Keys.LastHotKey, kKeyAltR);
  EXPECT_TRUE(ItemRowHasAttr(LessonMenu, 2, kNormalAttr));
  EXPECT_EQ(GetCursorShape(), kHiddenCursorShape);  // stays hidden in a lesson
}

TEST_F(MenuLoopBase, LessonMenuEscAndLettersAreIgnored) {
  BuildLessonMenu();
  Type(kKeyEsc);
  Type('x');
  host.AddCheck([&] {
    EXPECT_EQ(LessonMenu.current, 1);
    EXPECT_EQ(Seen.selected, 0);
  });
  Press({kScanF10});
  ASSERT_TRUE(Run(LessonMenu));
  EXPECT_EQ(Keys.LastHotKey, kKeyF10);
}

TEST_F(MenuLoopBase, LessonMenuEnteredWithAHotKeyPendingReturnsAtOnce) {
  BuildLessonMenu();
  LessonMenu.hook = RaiseF10;
  ASSERT_TRUE(Run(LessonMenu));  // no key was read
  EXPECT_TRUE(LessonMenu.hookDone);
  EXPECT_EQ(GetCursorShape(), kHiddenCursorShape);
}

}  // namespace
