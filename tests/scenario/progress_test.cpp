// The learner's progress through the whole program: the menus open on the
// last lesson at the next start, the progress page after a lesson run to
// its end and three questions answered, a damaged file set aside and a
// refused folder told to the learner, clearing from the page, and
// NIMBO_PROGRESS=off keeping nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lesson/progress.h"
#include "lessons/topics/sorting.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell_fixture.h"
#include "support/helpfile_builder.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

constexpr Scan kScanDel = static_cast<Scan>(83);

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OnScreen(const std::string& utf8) { return probe::ScreenText().find(utf8) != std::string::npos; }

// The screen row (UTF-8) that holds the text, or empty.
std::string RowWith(const std::string& utf8) {
  for (int r = 1; r <= 25; ++r)
    if (probe::RowText(r).find(utf8) != std::string::npos) return probe::RowText(r);
  return {};
}

class ProgressScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    ::unsetenv("NIMBO_PROGRESS");
    folder = dir / "state" / "nimbo";
  }
  // Every date of these runs is 2 January 2027.
  void FixTheDate() {
    Check([] { Progress.today = [] { return 20270102u; }; });
  }
  // From the main menu (its first item current) to the progress page.
  void ToProgressPage() {
    Press({kScanHome, kScanDown, kScanDown, kScanDown});
    Enter();  // Режимы
    Press({kScanUp});  // from the first item round to "Успехи"
    Enter();
  }
  void MakeFolder(mode_t mode) {
    fs::create_directories(folder);
    ::chmod(folder.c_str(), mode);
  }
  fs::path folder;
};

TEST_F(ProgressScenario, TheNextStartOpensTheMenusOnTheLastLessonChosen) {
  OpenLesson(24);  // Рекурсия, item 3 of "Другие заглавия"
  Type(' ');
  Press({kScanF10});
  Run();
  EXPECT_NE(Contents(folder / "progress").find("last lesson=24 group=3 item=3\n"),
            std::string::npos)
      << Contents(folder / "progress");

  console::HeadlessHost second;
  second.AddCheck([] {
    // The start window stands over the main menu, the group highlighted.
    EXPECT_EQ(MainMenu.current, 3);
    EXPECT_TRUE(probe::RunHasAttr(MainMenu.window.y1 + 1 + 3, MainMenu.window.x1 + 1,
                                  MainMenu.window.x2 - 1, ColourSet(kMenuColours)[kHigh]));
  });
  second.AddExtended(kScanDown);
  second.AddExtended(kScanUp);
  second.AddCheck([] {
    EXPECT_EQ(CurrentMenu, &OtherTopicsMenu);
    EXPECT_EQ(Windows.current, &OtherTopicsMenu.window);
    EXPECT_EQ(OtherTopicsMenu.current, 3);
    const WindowDesc& w = OtherTopicsMenu.window;
    EXPECT_NE(probe::RowText(w.y1 + 1 + 3, w.x1 + 1, w.x2 - 1).find("Рекурсия"), std::string::npos);
    EXPECT_TRUE(probe::RunHasAttr(w.y1 + 1 + 3, w.x1 + 1, w.x2 - 1, ColourSet(kMenuColours)[kHigh]));
    // The main menu's item stays highlighted below it, as after a lesson.
    EXPECT_TRUE(probe::RunHasAttr(MainMenu.window.y1 + 1 + 3, MainMenu.window.x1 + 1,
                                  MainMenu.window.x1 + 3, ColourSet(kMenuColours)[kHigh]));
  });
  second.AddChar(13);  // Enter goes on with that lesson
  second.AddCheck([] { EXPECT_EQ(Shell.LessonNumber, 24); });
  second.AddExtended(kScanF10);
  second.AddCheck([] { EXPECT_EQ(CurrentMenu, &OtherTopicsMenu); });
  second.AddExtended(kScanAltX);
  std::ostringstream out2;
  RunProgram(second, out2);
  EXPECT_TRUE(second.ScriptDone());
}

TEST_F(ProgressScenario, ThePageShowsALessonRunToItsEndAndItsAnswers) {
  helpfile::Topic sorting;
  sorting.questions = {
      {"Первый?"_cp, {"a", "b", "c"}, "h1", 2},
      {"Второй?"_cp, {"a", "b", "c"}, "h2", 3},
      {"Третий?"_cp, {"a", "b", "c", "d"}, "h3", 4},
      {"Четвёртый?"_cp, {"a", "b"}, "h4", 1},
  };
  helpfile::Write("NIMBO.HLP", {{0, {}}, {22, sorting}});
  keyGapMs = 2000;  // the automatic sort takes no key meanwhile
  FixTheDate();
  OpenLesson(22);
  Type(' ');
  Enter();  // the bubble sort
  Enter();  // at its first step: the rest runs by itself
  host.AddChar(' ', keyTime += 60000);  // the end of the sort
  Press({kScanAltQ});
  Type("B ");    // right at the first try
  Type("A C ");  // wrong, then right
  Type("A A A ");  // wrong three times: the right answer is shown
  Esc();
  Press({kScanF10});
  Esc();
  ToProgressPage();
  Press({kScanPgDn});
  Check([] {
    const std::string line = RowWith("Сортир.");
    EXPECT_NE(line.find("до конца"), std::string::npos) << probe::ScreenText();
    EXPECT_NE(line.find("1  02.01.2027"), std::string::npos) << line;
    EXPECT_NE(line.find("1 /   2 /   4 ║"), std::string::npos) << line;
    const std::string total = RowWith("Всего");
    EXPECT_NE(total.find("открыто уроков 1 из 28, до конца 1"), std::string::npos) << total;
    EXPECT_NE(total.find("1 /   2 /   4 ║"), std::string::npos) << total;
    EXPECT_NE(RowWith("Стеки").find("-"), std::string::npos);
  });
  Esc();
  Check([] {
    EXPECT_EQ(CurrentMenu, &ModesMenu);
    EXPECT_EQ(Keys.currentNumber, 3);
    EXPECT_FALSE(OnScreen("Успехи ═"));
  });
  Run();
  EXPECT_EQ(Contents(folder / "progress"),
            "nimbo-progress 1\n"
            "last lesson=22 group=3 item=1\n"
            "lesson 22 opened=1 date=2027-01-02 steps=2 end=yes used=1\n"
            "question 22.1 result=first wrong=0 hint=no\n"
            "question 22.2 result=later wrong=1 hint=no\n"
            "question 22.3 result=shown wrong=3 hint=no\n");
}

TEST_F(ProgressScenario, ASteppingLessonRunsToItsEndAtTheEndOfItsListing) {
  keyGapMs = 2000;  // no key is typed while the row of C blinks
  OpenLesson(5);    // If оператор
  Type(' ');        // the start prompt
  Type(' ');      // line 1: Readln(C)
  Type('A');
  Enter();
  Type(' ');  // line 2
  Type(' ');  // line 3
  Check([] { EXPECT_FALSE(LessonProgressOf(5).finished); });
  Type(' ');  // line 4, the last the example runs for 'A'
  Check([] {
    EXPECT_TRUE(LessonProgressOf(5).finished);
    EXPECT_EQ(LessonProgressOf(5).steps, 4u);
  });
  Press({kScanF10});
  Run();
  EXPECT_NE(Contents(folder / "progress").find(" steps=4 end=yes used=-\n"), std::string::npos)
      << Contents(folder / "progress");
}

TEST_F(ProgressScenario, ADamagedFileIsSetAsideAndTheLearnerToldOnce) {
  MakeFolder(0700);
  std::ofstream(folder / "progress") << "nimbo-progress 1\nlesson 1 opened=many\n";
  Check([] { EXPECT_TRUE(OnScreen("Вельмира")); });
  Type(' ');  // closes the start window; the notice follows
  Check([] {
    EXPECT_TRUE(OnScreen("Файл успехов испорчен. Он отложен как")) << probe::ScreenText();
    EXPECT_TRUE(OnScreen("Успехи начаты заново.")) << probe::ScreenText();
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(Window(kMessageWindow).state, 0);
    EXPECT_EQ(CurrentMenu, &MainMenu);
    EXPECT_EQ(MainMenu.current, 1);
  });
  Run();
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("progress.damaged-")) continue;
    ++aside;
    EXPECT_EQ(Contents(entry.path()), "nimbo-progress 1\nlesson 1 opened=many\n");
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(Contents(folder / "progress"), "nimbo-progress 1\n");
}

TEST_F(ProgressScenario, AFileDamagedWhileALessonRunsIsToldOnTheWayBack) {
  OpenLesson(1);
  Type(' ');
  Check([this] { std::ofstream(folder / "progress") << "garbage\n"; });
  Press({kScanF10});  // the lesson's end writes: the file is set aside first
  Check([] {
    EXPECT_TRUE(OnScreen("Файл успехов испорчен. Он отложен как")) << probe::ScreenText();
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(Window(kMessageWindow).state, 0);
    EXPECT_EQ(CurrentMenu, &ElementsMenu);
    EXPECT_TRUE(OnScreen("Типир.файлы")) << "the menus are drawn again";
  });
  Esc();
  ToProgressPage();  // told once: the page opens without the notice
  Check([] {
    EXPECT_FALSE(OnScreen("испорчен"));
    EXPECT_NE(RowWith("Целые").find("начат"), std::string::npos) << probe::ScreenText();
  });
  Esc();
  Run();
  EXPECT_NE(Contents(folder / "progress").find("lesson 1 opened=1 "), std::string::npos);
}

TEST_F(ProgressScenario, AFolderOpenToOthersIsRefusedAndNothingWritten) {
  MakeFolder(0755);
  Type(' ');
  Check([] {
    EXPECT_TRUE(OnScreen("Успехи не будут сохранены: папка")) << probe::ScreenText();
    EXPECT_TRUE(OnScreen("открыта другим (нужны права 700).")) << probe::ScreenText();
  });
  Type(' ');
  OpenLesson(1);
  Type(' ');
  Press({kScanF10});
  Esc();
  ToProgressPage();
  Press({kScanEnd});
  Check([] { EXPECT_TRUE(OnScreen("Успехи не сохраняются: папка")) << probe::ScreenText(); });
  Esc();
  Run();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ProgressScenario, DelOnThePageClearsTheProgressAfterAYes) {
  MakeFolder(0700);
  std::ofstream(folder / "progress")
      << "nimbo-progress 1\nlesson 1 opened=2 date=2027-01-01 steps=9 end=yes used=-\n";
  ToProgressPage();
  Check([] { EXPECT_NE(RowWith("Целые").find("до конца"), std::string::npos) << probe::ScreenText(); });
  Press({kScanDel});
  Check([] { EXPECT_TRUE(OnScreen("Стереть все успехи: уроки, шаги и ответы?")); });
  Type('n');  // anything but yes keeps them
  Check([] { EXPECT_NE(RowWith("Целые").find("до конца"), std::string::npos); });
  Press({kScanDel});
  Type("д"_cp);
  Check([] {
    EXPECT_EQ(Window(kMessageWindow).state, 0);
    EXPECT_EQ(RowWith("Целые").find("до конца"), std::string::npos) << probe::ScreenText();
  });
  Esc();
  Run();
  EXPECT_EQ(Contents(folder / "progress"), "nimbo-progress 1\n");
}

TEST_F(ProgressScenario, OffKeepsNothingAndTheNextStartBeginsAtTheTop) {
  ::setenv("NIMBO_PROGRESS", "off", 1);
  OpenLesson(5);
  Type(' ');
  Press({kScanF10});
  Esc();
  ToProgressPage();
  Press({kScanEnd});
  Check([] {
    EXPECT_TRUE(OnScreen("Успехи не сохраняются: так задано (NIMBO_PROGRESS=off)."))
        << probe::ScreenText();
  });
  Esc();
  Run();
  EXPECT_FALSE(fs::exists(dir / "state"));

  console::HeadlessHost second;
  second.AddCheck([] { EXPECT_EQ(MainMenu.current, 1); });
  second.AddChar(' ');
  second.AddCheck([] { EXPECT_EQ(CurrentMenu, &MainMenu); });
  second.AddExtended(kScanAltX);
  std::ostringstream out2;
  RunProgram(second, out2);
  EXPECT_TRUE(second.ScriptDone());
}

}  // namespace
