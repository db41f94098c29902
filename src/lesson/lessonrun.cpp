#include "lesson/lessonrun.h"

#include <algorithm>
#include <string>

#include "lesson/helpfile.h"
#include "lesson/history.h"
#include "lesson/listing.h"
#include "lesson/msgbox.h"
#include "lesson/predict.h"
#include "lesson/progress.h"
#include "lesson/stepback.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/shellstate.h"
#include "screen/windows.h"

namespace {

// Divider characters drawn into the main window's frame.
constexpr char kTeeDown = '\xD1';     // ╤
constexpr char kTeeUp = '\xC1';       // ┴
constexpr char kTeeUpDouble = '\xCF'; // ╧
constexpr char kBar = '\xB3';         // │
constexpr char kTeeRight = '\xC7';    // ╟
constexpr char kTeeLeft = '\xB6';     // ╢
constexpr char kLine = '\xC4';        // ─

void DrawVerticalDivider(int column, int n, std::uint8_t attr) {
  WriteCells(std::string(1, kTeeDown), column, 1, attr);
  const int last = n > 0 ? 20 - n : 23;
  for (int row = 2; row <= last; ++row) WriteCells(std::string(1, kBar), column, row, attr);
  if (n > 0)
    WriteCells(std::string(1, kTeeUp), column, 21 - n, attr);
  else
    WriteCells(std::string(1, kTeeUpDouble), column, 24, attr);
}

void DrawHorizontalDivider(int n, std::uint8_t attr) {
  const int row = 21 - n;
  WriteCells(kTeeRight + std::string(78, kLine) + kTeeLeft, 1, row, attr);
}

// A statement of the lesson menu is about to be carried out: a step to
// take back, a step of the learner's progress, an entry of the history.
void MenuStepTaken() {
  NoteMenuStep();
  NoteStepTaken();
  NoteStatementUsed(LessonMenu, LessonMenu.current);
  BeginHistoryStep(LessonMenu.Item(LessonMenu.current).text, LessonMenu.current);
}

}  // namespace

void RunLesson(void (*const procedure)()) {
  SetHotKeys(0);
  SetCursorShape(kHiddenCursorShape);
  ShowKeyBar(kStandardLessonBar);
  Shell.LessonBuilt = false;
  for (MenuItem& item : LessonMenu.items) item = MenuItem{};
  NoteLessonOpened();
  SyncProgress();

  // The lesson's menus are drawn in the lesson-menu colours.
  const ColorSet treeMenus = ColourSet(kMenuColours);
  ColourSet(kMenuColours) = ColourSet(kLessonMenuColours);

  Menus.stepTaken = &MenuStepTaken;
  Menus.stepBack = &MenuStepBack;
  Menus.stepDone = &EndHistoryStep;
  Menus.predict = CurrentLessonFacts().hasSteps ? &PredictMenuStatement : nullptr;
  ClearHistory();

  do {
    ClearSourceLines();
    ClearVarSlots();
    LessonMenu.hookDone = false;
    // A pass ended for a step back runs again at once, unseen, up to it.
    if (Shell.LessonBuilt && !StepBackPending()) StartExample();
    if (!Keys.HotKeyHit || Keys.LastHotKey == kKeyAltR || StepBackPending()) {
      if (!StepBackPending()) HistoryPassBegins();
      BeginLessonPass();
      procedure();
      EndLessonPass();
    }
    if (Keys.LastHotKey == kKeyAltR) {
      Keys.HotKeyHit = false;
      ClearHistory();
    }
  } while (!Keys.HotKeyHit);
  Menus.stepTaken = nullptr;
  Menus.stepBack = nullptr;
  Menus.stepDone = nullptr;
  Menus.predict = nullptr;
  ClearHistory();
  ResetStepBackState();  // the steps of a pass kept for its restart prompt
  SyncProgress();

  ColourSet(kMenuColours) = treeMenus;
  if (Keys.LastHotKey == kKeyF10) {
    Keys.LastHotKey = 0;
    Keys.HotKeyHit = false;
  }
  SetHotKeys(3);
  ShowKeyBar(kMainMenuBar);
  Shell.LessonBuilt = false;
}

void LayoutLessonScreen(bool withIO) {
  VarTable.LessonIOResult = 0;
  const bool hasSource = !Listing.lines[0].text.empty();
  const bool hasMenu = LessonMenu.x != 0;
  const int n = CountVars();

  WindowDesc& source = Window(kSourceWindow);
  WindowDesc& left = Window(kLeftWindow);
  WindowDesc& io = Window(kIOWindow);
  WindowDesc& data = Window(kDataWindow);
  WindowDesc& main = Window(kMainWindow);

  int leftEdge = 80, rightEdge = 80;
  if (hasMenu) {
    WindowDesc& mw = LessonMenu.window;
    mw.title = " Меню "_cp;
    mw.colours[kTitle] = source.colours[kTitle];
    LessonMenu.current = 1;
    LessonMenu.top = 1;
    LessonMenu.bottom = std::min(LessonMenu.count, LessonMenu.rows);
    const int w = LessonMenu.width;
    if (!withIO) {
      mw.x2 = 80;
      mw.x1 = static_cast<std::uint8_t>(77 - w);
      leftEdge = mw.x1;
    } else {
      mw.x1 = static_cast<std::uint8_t>(40 - (w + 2) / 2);
      mw.x2 = static_cast<std::uint8_t>(mw.x1 + w + 3);
      leftEdge = mw.x1;
      rightEdge = mw.x2;
    }
    LessonMenu.x = mw.x1;
  } else if (!withIO) {
    leftEdge = hasSource ? 41 : 80;
    rightEdge = 80;
  } else {
    leftEdge = 27;
    rightEdge = 54;
  }

  if (!Shell.LessonBuilt) {
    source.x1 = static_cast<std::uint8_t>(leftEdge);
    if (!(hasMenu && !withIO)) source.x2 = static_cast<std::uint8_t>(rightEdge);
    left.x2 = static_cast<std::uint8_t>(leftEdge);
    io.x1 = withIO ? static_cast<std::uint8_t>(rightEdge) : 0;

    OpenWindow(main);
    const std::uint8_t border = main.colours[kBorder];
    if (n > 0) DrawHorizontalDivider(n, border);
    if (hasSource || hasMenu) DrawVerticalDivider(leftEdge, n, border);
    if (withIO) DrawVerticalDivider(rightEdge, n, border);
    const auto bottom = static_cast<std::uint8_t>(n > 0 ? 21 - n : 24);
    io.y2 = bottom;
    source.y2 = static_cast<std::uint8_t>(n > 0 ? 20 - n : 24);
    left.y2 = bottom;
    if (n > 0) data.y1 = bottom;
  }

  if (hasSource) ShowSource();
  if (n > 0) {
    OpenWindow(data);
    DrawDataWindow();
  }
  if (withIO) {
    if (Shell.LessonBuilt)
      ClearIO();
    else
      OpenWindow(io);
  }
  if (hasMenu) {
    OpenWindow(LessonMenu.window);
    DrawMenu(LessonMenu);
  }
  if (!Shell.LessonBuilt && !Keys.HotKeyHit) {
    StartExample();
    Shell.LessonBuilt = true;
  }
}

void StartExample() {
  ShowIntroText();
  DrawFrame();
  ShowPrompt("Нажми F1 - подсказка или любую клавишу   -   "_cp +
             (Shell.LessonBuilt ? "рестарт"_cp : "старт"_cp) + "   примера  "_cp);
  const KeyCode key = GetKey();
  ClosePrompt();
  // At the restart prompt of an example that ran to its end, Backspace
  // takes its last line back: the end is a step like the others.
  if (key == kKeyBackspace && !Keys.HotKeyHit && Shell.LessonBuilt) RestartPromptStepBack();
}

void ShowIntroText() {
  WindowDesc& left = Window(kLeftWindow);
  const int width = left.x2 - left.x1 - 3;
  OpenWindow(left);
  ClearWindow();
  const HelpIndexEntry& topic = HelpTopic(Shell.LessonNumber);
  SeekHelpFile(topic.introOffset);
  int linesRead = 0, lineCount = topic.introLines;
  std::string output, pending;
  const auto moreText = [&] { return linesRead < lineCount || !pending.empty(); };
  const auto writeRow = [&] {
    // A row runs from window column 2 to the window's edge; a word longer
    // than that is cut.
    std::string row = output;
    if (!row.empty() && row.back() == ' ') row.pop_back();
    if (static_cast<int>(row.size()) > width + 1) row.resize(std::max(width + 1, 0));
    WriteWinAt(row, 2, left.cursorY, left.colours[kNormal]);
    output.clear();
  };
  while (moreText()) {
    if (pending.empty()) {
      pending = ReadHelpLine();
      ++linesRead;
      // Past the end of the file every line is empty, and an empty
      // paragraph only moves the text up a row: once a window's height of
      // them has left the window blank, the rest change nothing, however
      // many the index claims.
      if (HelpFileAtEnd()) lineCount = std::min(lineCount, linesRead + (left.y2 - left.y1 + 1) + 1);
    }
    bool lineDone = pending.empty();
    while (!lineDone && !pending.empty()) {
      const std::size_t blank = pending.find(' ');
      const bool lastWord = blank == std::string::npos;
      // The last word of a file line that ends in a backslash continues
      // the paragraph with the next file line; the backslash is not shown.
      const bool joins = lastWord && pending.back() == '\\';
      const std::size_t p = lastWord ? pending.size() : blank + 1;
      const std::size_t shown = joins ? p - 1 : p;
      if (!output.empty() && static_cast<int>(output.size() + shown) - 1 > width) {
        lineDone = true;  // the word goes to the next row
        continue;
      }
      output += pending.substr(0, shown);
      pending.erase(0, p);
      if (lastWord && !joins) lineDone = true;
    }
    if (lineDone) {
      writeRow();
      if (moreText()) WriteWinLn("", left.colours[kNormal]);
    }
  }
  // A last paragraph that was continued into a missing line still shows.
  if (!output.empty()) writeRow();
}

void WriteIO(std::string_view text) {
  NoteHistory("Вывод: "_cp + std::string(text));
  WindowDesc& io = Window(kIOWindow);
  OpenWindow(io);
  WriteWinLnAt(text, io.cursorX, io.cursorY, io.colours[kHigh]);
}

void ClearIO() {
  OpenWindow(Window(kIOWindow));
  ClearWindow();
}
