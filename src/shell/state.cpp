#include "shell/state.h"

#include "lesson/helpfile.h"
#include "lesson/helpviewer.h"
#include "lesson/history.h"
#include "lesson/historyviewer.h"
#include "lesson/input.h"
#include "lesson/listing.h"
#include "lesson/msgbox.h"
#include "lesson/progress.h"
#include "lesson/questions.h"
#include "lesson/stackview.h"
#include "lesson/stepback.h"
#include "lesson/vartable.h"
#include "lessons/lessons.h"
#include "menu/menu.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "runtime/random.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell/settingsblock.h"
#include "shell/startup.h"

void ResetAllState() {
  // Records that hold blocks go first, so that the memory budget is
  // counted from a clean start.
  ResetStepBackState();
  ResetHistoryState();
  ResetHistoryViewerState();
  ResetLessonsState();
  ResetMenuTreeState();
  ResetMenuState();
  ResetMsgBoxState();
  ResetHelpViewerState();
  ResetQuestionsState();
  ResetProgressState();
  ResetHelpFileState();
  ResetInputState();
  ResetVarTableState();
  ResetListingState();
  ResetStackViewState();
  ResetWindowState();
  ResetScreenState();
  ResetHeapState();
  ResetKeyState();
  ResetColourState();
  ResetSavedSettings();
  ResetRandomState();
  ResetProgramEndState();
  Shell = ShellState{.factsOf = &LessonFactsOf};
}
