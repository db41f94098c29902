#include "shell/menutree.h"

#include "console/console.h"
#include "runtime/cp866.h"
#include "lesson/helpviewer.h"
#include "lesson/lessonrun.h"
#include "lesson/questions.h"
#include "lessons/lessons.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "screen/windowstack.h"
#include "shell/modes.h"
#include "shell/progresspage.h"
#include "shell/settings.h"
#include "shell/startup.h"

MenuTreeState MenuTree;

void ResetMenuTreeState() { MenuTree = MenuTreeState{}; }

namespace {

const std::string kColourTargetItems[] = {
    "Спр. Окно  "_cp,     "Диал. Окно "_cp,   "Окно Примера  "_cp,
    "Окно объявления   "_cp, "Исходн. текст"_cp, "Окно В/Выв"_cp,
    "Окно данных"_cp,     "Окно ошибок "_cp,  "Окно сообщений"_cp,
    "Начальное окно  "_cp, "Меню программ"_cp, "Меню примеров"_cp,
    "Спр.Строк"_cp};

template <std::size_t N>
void AddActions(Menu& menu, const std::string (&texts)[N], void (*action)()) {
  for (std::size_t i = 0; i < N; ++i)
    MenuAddItem(menu, static_cast<int>(i + 1), texts[i], kActionItem, action);
}

// The lessons of a group, each an item of its menu, in the table's order.
void AddLessons(Menu& menu, LessonGroup group) {
  for (int n = 1; const LessonRecord* lesson = LessonInGroup(group, n); ++n)
    MenuAddItem(menu, n, lesson->menuText, kActionItem, &StartLesson);
}

// The group of the main menu's item n (1..3).
LessonGroup GroupOfMainItem(int n) { return static_cast<LessonGroup>(n); }

void InitSubmenu(Menu& menu, const std::string& title, void (*hook)(), Menu& parent) {
  MenuClear(menu);
  MenuInit(menu, 0, 0, 0, false, title, hook, &parent);
}

}  // namespace

void BuildMenuTree() {
  MenuClear(MainMenu);
  MenuInit(MainMenu, 13, 2, 0, false, "Глав.Меню"_cp, nullptr, nullptr);
  MenuAddItem(MainMenu, 1, "Основные  элементы "_cp, kSubmenuItem, &ElementsMenu);
  MenuAddItem(MainMenu, 2, "Экраны и Звуки"_cp, kSubmenuItem, &ScreensSoundsMenu);
  MenuAddItem(MainMenu, 3, "Другие заглавия"_cp, kSubmenuItem, &OtherTopicsMenu);
  MenuAddItem(MainMenu, 4, "Режимы "_cp, kSubmenuItem, &ModesMenu);
  MenuAddItem(MainMenu, 5, "Стоп"_cp, kActionItem, &StopProgram);

  InitSubmenu(ElementsMenu, "Основные  элементы "_cp, nullptr, MainMenu);
  AddLessons(ElementsMenu, LessonGroup::kBasicElements);
  InitSubmenu(ScreensSoundsMenu, "Экраны и Звуки"_cp, &SelectMenuHotKeys, MainMenu);
  AddLessons(ScreensSoundsMenu, LessonGroup::kScreensAndSounds);
  InitSubmenu(OtherTopicsMenu, "Другие заглавия"_cp, nullptr, MainMenu);
  AddLessons(OtherTopicsMenu, LessonGroup::kOtherTopics);

  InitSubmenu(ModesMenu, "Режимы "_cp, &RefreshModeItems, MainMenu);
  MenuAddItem(ModesMenu, 1, "Устан.  Цветов"_cp, kSubmenuItem, &ColourTargetMenu);
  MenuAddItem(ModesMenu, 2, "Ждать снега         Да "_cp, kActionItem, &ToggleSnowWait);
  MenuAddItem(ModesMenu, 3, "Шест./Дв. значен.  Показ"_cp, kActionItem, &ToggleHexBin);
  MenuAddItem(ModesMenu, 4, "Сохр.режимов"_cp, kActionItem, &SaveSettings);
  MenuAddItem(ModesMenu, 5, "Успехи"_cp, kActionItem, &ShowProgressPage);

  InitSubmenu(ColourTargetMenu, "Устан.  Цветов"_cp, nullptr, ModesMenu);
  for (int i = 0; i < 13; ++i)
    MenuAddItem(ColourTargetMenu, i + 1, kColourTargetItems[i], kSubmenuItem,
                &ColourAttributeMenu);

  InitSubmenu(ColourAttributeMenu, "", &SetAttributeMenuTitle, ColourTargetMenu);
  AddActions(ColourAttributeMenu, kColourAttributeItems, &PickColour);
}

void StartLesson() {
  ClearHelpLoaded();
  ClearQuestionsLoaded();
  Menu& group = *CurrentMenu->parent;
  const int n = CurrentMenu->current;
  const LessonRecord* lesson = LessonInGroup(GroupOfMainItem(group.current), n);
  if (!lesson) return;
  Shell.LessonNumber = static_cast<std::uint8_t>(lesson->number);
  LessonName = " "_cp + TrimRight(Truncate(CurrentMenu->Item(n).text, 40)) + " ";

  Window(kQuestionsWindow).title = Truncate(LessonName + "Диал "_cp, 78);
  Window(kHelpWindow).title = Truncate(LessonName + "Спр. "_cp, 78);
  LessonMenu.x = 0;
  RunLesson(lesson->run);

  // The lesson screen's windows go, and the screen is cleared; the menu loop
  // then draws the path from the main menu down to the group again.
  for (WindowNumber w : {kSourceWindow, kMainWindow, kDataWindow, kIOWindow,
                         kLeftWindow, kQuestionsWindow})
    DisposeWindow(Window(w));
  console::SetTextAttr(7);
  console::ResetWindow();
  console::ClearWindow();
  DisposeWindow(Window(kHelpWindow));
  DisposeWindow(LessonMenu.window);
  DisposeWindow(CurrentMenu->window);
  DisposeWindow(MainMenu.window);
  EmptyWindowStack();
  Shell.LessonNumber = 0;
  Window(kHelpWindow).title = " Подсказка! "_cp;
  // A progress file found damaged while the lesson ran is told now.
  if (!Keys.HotKeyHit) ShowProgressNotices();
}

void StopProgram() {
  Keys.HotKeyHit = true;
  Keys.LastHotKey = kKeyAltX;
}

void SelectMenuHotKeys() { Keys.current = kHotKeySets[3]; }
