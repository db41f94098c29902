#include "shell/startup.h"

#include <sstream>

#include "console/console.h"
#include "runtime/cp866.h"
#include "lesson/helpfile.h"
#include "lesson/helpviewer.h"
#include "lesson/historyviewer.h"
#include "lesson/msgbox.h"
#include "lesson/placement.h"
#include "lesson/progress.h"
#include "lesson/questions.h"
#include "lesson/snapshot.h"
#include "lessons/lessonstate.h"
#include "menu/menu.h"
#include "runtime/programend.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/lastlesson.h"
#include "shell/menutree.h"
#include "shell/progresspage.h"
#include "shell/settings.h"
#include "shell/settingsblock.h"
#include "shell/state.h"

const std::string kReleaseLine = "Линукс, декабрь 2026"_cp;

namespace {

// Writes a text of the start window centred in its 38-character field.
void WriteStartLine(int row, const std::string& text) {
  WriteWinAt(Center(text, 38), 1, row, Window(kStartWindow).colours[kNormal]);
}

}  // namespace

void ShowStartWindow() {
  Keys.current = kHotKeySets[3];
  console::SetTextAttr(7);
  console::SetTextModeAgain();
  SetCursorShape(kHiddenCursorShape);

  MenuPrepare(MainMenu);
  OpenWindow(MainMenu.window);
  DrawMenu(MainMenu);
  ShowKeyBar(kMainMenuBar);

  OpenWindow(Window(kStartWindow));
  WriteStartLine(2, "Вельмира"_cp);
  WriteStartLine(4, "Версии  "_cp + "4.00");
  WriteStartLine(5, "   Версия программы: 1.1   "_cp);
  WriteStartLine(6, kReleaseLine);

  // The key stays in the console: it is the first key the main menu reads.
  console::WaitForKey();

  CloseWindow();
  DisposeWindow(Window(kStartWindow));
  Windows.boundY2 = 24;
}

void RunShell() {
  console::SetBreakCheck(false);
  Shell.LessonBuilt = false;
  BuildMenuTree();
  // The menus open where the learner stopped.
  Menu* const lastLessonGroup = PresetLastLesson();
  ShowStartWindow();
  ShowProgressNotices(true);
  if (SavedSettings.savedMark) console::SetSnowWait(SavedSettings.snowWait != 0);
  SetHotKeys(3);
  Window(kHelpWindow).title = "  Подсказка "_cp;
  Shell.LessonNumber = 0;
  MenuRun(MainMenu, CurrentMenu, lastLessonGroup);
  SetCursorShape(Screen.startupCursorShape);
}

int RunProgram(console::Host& host, std::ostream& out, const std::string& programFile) {
  ResetAllState();
  std::ostringstream fatalLine;
  ProgramEnd.standardOutput = &fatalLine;
  console::Start(host);

  const auto finish = [&] {
    RunExitSteps();
    console::Stop();
    host.Shutdown();
    out << fatalLine.str();
    out.flush();
  };
  try {
    InitTextUtilities();
    InitScreen();
    InitWindows();
    ReserveErrorBoxMemory();
    RemoveStaleSaveCopies();
    LoadSettingsFromProgramFile(programFile);
    OpenHelpFile();
    StartProgress();
    InstallHelpViewer();
    InstallHistoryViewer();
    InstallQuestionsDialog();
    InstallPromptPlacement();
    // A step taken back puts the lessons' own state back too.
    InstallLessonsStateCopier(
        {[]() -> std::shared_ptr<const void> { return CopyLessonsState(); },
         [](const void* copy) { RestoreLessonsState(*static_cast<const LessonsCopy*>(copy)); },
         [](const void* copy) {
           return LessonsCopyComplete(*static_cast<const LessonsCopy*>(copy));
         }});
    MenuClear(LessonMenu);
    RunShell();
  } catch (const FatalStop&) {
    // The message is stored; the exit steps show it on the restored screen.
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return 0;
}
