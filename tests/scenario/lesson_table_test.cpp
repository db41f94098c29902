// The lesson table against the rules its records must keep: every number
// once and in the menus' order, every lesson an item of its group's menu,
// and the facts that go together.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lessons/lessons.h"
#include "menu/menu.h"
#include "shell/menutree.h"
#include "shell/state.h"

namespace {

TEST(LessonTable, NumbersEveryLessonOnceInTheOrderOfTheMenus) {
  std::set<int> numbers;
  int expected = 1;
  LessonGroup group = LessonGroup::kBasicElements;
  for (const LessonRecord* lesson : LessonTable()) {
    EXPECT_EQ(lesson->number, expected++) << lesson->menuText;
    EXPECT_TRUE(numbers.insert(lesson->number).second) << "lesson " << lesson->number;
    // The groups follow one another as the main menu lists them.
    EXPECT_GE(lesson->group, group) << "lesson " << lesson->number;
    group = lesson->group;
    EXPECT_NE(lesson->run, nullptr) << "lesson " << lesson->number;
    EXPECT_EQ(FindLesson(lesson->number), lesson);
  }
  EXPECT_EQ(numbers.size(), 28u);
  EXPECT_EQ(FindLesson(0), nullptr);
  EXPECT_EQ(FindLesson(29), nullptr);
}

TEST(LessonTable, EveryLessonIsAnItemOfItsGroupsMenu) {
  ResetAllState();
  BuildMenuTree();
  const struct {
    Menu* menu;
    LessonGroup group;
  } groups[] = {{&ElementsMenu, LessonGroup::kBasicElements},
                {&ScreensSoundsMenu, LessonGroup::kScreensAndSounds},
                {&OtherTopicsMenu, LessonGroup::kOtherTopics}};
  int listed = 0;
  for (const auto& [menu, group] : groups) {
    // The main menu's item of the group leads to that menu.
    EXPECT_EQ(MainMenu.Item(static_cast<int>(group)).submenu, menu);
    int n = 1;
    for (; const LessonRecord* lesson = LessonInGroup(group, n); ++n, ++listed) {
      EXPECT_EQ(menu->Item(n).text, lesson->menuText) << "lesson " << lesson->number;
      EXPECT_EQ(menu->Item(n).kind, kActionItem) << "lesson " << lesson->number;
    }
    EXPECT_TRUE(menu->Item(n).text.empty()) << "an item beyond the group's lessons";
  }
  EXPECT_EQ(listed, 28);
  ResetAllState();
}

TEST(LessonTable, FactsThatGoTogether) {
  for (const LessonRecord* lesson : LessonTable()) {
    const LessonFacts& facts = lesson->facts;
    const LessonStateCopy& state = lesson->state;
    SCOPED_TRACE("lesson " + std::to_string(lesson->number));
    // A lesson that steps through a listing has steps to take back, and a
    // lesson with steps says how its state is copied and put back.
    if (facts.keyBar == KeyBarKind::kStepping) {
      EXPECT_TRUE(facts.hasSteps);
    }
    if (facts.hasSteps) {
      EXPECT_NE(state.capture, nullptr);
      EXPECT_NE(state.restore, nullptr);
    }
    // A scratch file may be too large to copy: its copy says so.
    if (facts.scratchFile) {
      EXPECT_NE(state.complete, nullptr);
    }
    EXPECT_EQ(LessonFactsOf(lesson->number), &lesson->facts);
  }
}

}  // namespace
