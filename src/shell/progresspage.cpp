#include "shell/progresspage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "lesson/helpfile.h"
#include "lesson/helpviewer.h"
#include "lesson/msgbox.h"
#include "lesson/progress.h"
#include "lesson/savedconsole.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/menutree.h"

namespace {

// The page's own full-screen window, in the help window's colours; a
// static record, like every window of the program.
WindowDesc PageWindow;

constexpr int kTextColumn = 2;   // window column of the lines' first character
constexpr int kTextWidth = 76;   // up to window column 77
constexpr int kHeadRows = 2;     // the column heads and their rule stay put
constexpr int kListRows = kHelpRows - kHeadRows;

// Column places of a lesson line (0-based, in its text).
constexpr std::size_t kNameAt = 2, kExampleAt = 23, kOpenedEnd = 39, kDateAt = 41,
                      kStepsEnd = 58, kQuestionsAt = 61;

const std::string kPageTitle = " Успехи "_cp;
const std::string kHelpHeading = "Страница Успехи"_cp;
const std::string kPageBar =
    "↑↓ PgUp PgDn\\Просмотр\\F1\\Спр.\\Del\\Стереть\\ESC\\Вых.\\Alt-X\\Стоп"_cp;
const std::string kClearQuestion =
    "Стереть все успехи: уроки, шаги и ответы?\\Д - да, любая другая клавиша - нет."_cp;

std::string Count(std::uint32_t n, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*u", width, n);
  return text;
}

std::string Date(std::uint32_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u.%02u.%04u", date % 100, date / 100 % 100, date / 10000);
  return text;
}

// Writes field at column of line, padding the line with blanks up to it.
void Put(std::string& line, std::size_t column, std::string_view field) {
  if (line.size() < column) line.resize(column, ' ');
  line += field;
}

struct QuestionCounts {
  std::uint32_t first = 0, right = 0, all = 0;
};

QuestionCounts CountQuestions(int lesson) {
  QuestionCounts c;
  c.all = static_cast<std::uint32_t>(
      std::min<int>(HelpTopic(lesson).questionCount, kProgressQuestions));
  const LessonProgress& l = LessonProgressOf(lesson);
  for (std::uint32_t q = 0; q < c.all; ++q) {
    const QuestionResult r = l.questions[q].result;
    if (r == QuestionResult::kFirst) ++c.first;
    if (r >= QuestionResult::kLater) ++c.right;
  }
  return c;
}

std::string QuestionsText(const QuestionCounts& c) {
  return Count(c.first, 3) + " /" + Count(c.right, 4) + " /" + Count(c.all, 4);
}

std::string LessonLine(const std::string& name, int lesson) {
  const LessonProgress& l = LessonProgressOf(lesson);
  std::string line;
  Put(line, kNameAt, TrimRight(name));
  Put(line, kExampleAt, l.finished ? "до конца"_cp : l.opened > 0 ? "начат"_cp : "-");
  if (l.opened > 0) {
    const std::string opened = Count(l.opened, 1);
    Put(line, kOpenedEnd - opened.size(), opened);
    Put(line, kDateAt, Date(l.date));
  }
  if (l.steps > 0) {
    const std::string steps = Count(l.steps, 1);
    Put(line, kStepsEnd - steps.size(), steps);
  }
  Put(line, kQuestionsAt, QuestionsText(CountQuestions(lesson)));
  return line;
}

// Where the progress is kept, for the learner.
std::vector<std::string> StorageLines() {
  if (Progress.off) return {"  Успехи не сохраняются: так задано (NIMBO_PROGRESS=off)."_cp};
  if (!Progress.refusal.empty()) {
    if (Progress.refusedFolder.empty())
      return {"  Успехи не сохраняются: "_cp + Progress.refusal};
    return {"  Успехи не сохраняются: папка "_cp + Progress.refusedFolder,
            "  "_cp + Progress.refusal};
  }
  if (Progress.writeFailed)
    return {"  Записать успехи в файл не удалось (полон диск?); они пока в памяти."_cp};
  std::string path = Progress.folderPath + "/progress";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/' && path.starts_with(std::string(home) + "/"))
    path = "~" + path.substr(std::string(home).size());
  return {"  Успехи хранятся в файле "_cp + cp866::FromUtf8Lossy(path) + "."};
}

struct Page {
  std::vector<ProgressPageLine> lines;
  int top = 1;
};
Page ThePage;

void DrawRow(int row) {
  const WindowDesc& w = PageWindow;
  const int l = ThePage.top + row - 1;
  const bool shown = l >= 1 && l <= static_cast<int>(ThePage.lines.size());
  const ProgressPageLine line = shown ? ThePage.lines[static_cast<std::size_t>(l - 1)]
                                      : ProgressPageLine{};
  WriteWinAt(PadRight(Truncate(line.text, kTextWidth), kTextWidth), kTextColumn,
             kHeadRows + row, w.colours[line.title ? kHigh : kNormal]);
}

void DrawPage() {
  const WindowDesc& w = PageWindow;
  WriteWinAt(PadRight(ProgressPageHeads(), kTextWidth), kTextColumn, 1, w.colours[kLow]);
  WriteWinAt(PadRight(ProgressPageSubheads(), kTextWidth), kTextColumn, 2, w.colours[kLow]);
  for (int r = 1; r <= kListRows; ++r) DrawRow(r);
}

void ScrollList(int direction) {
  const WindowDesc& w = PageWindow;
  ScrollRect(direction, 1, w.x1 + 1, w.y1 + 1 + kHeadRows, w.x2 - 1, w.y1 + kHelpRows,
             w.colours[kNormal]);
}

void Refill() {
  ThePage.lines = ProgressPageLines();
  const int count = static_cast<int>(ThePage.lines.size());
  ThePage.top = std::clamp(ThePage.top, 1, std::max(1, count - kListRows + 1));
}

bool IsYes(KeyCode key) {
  // "Д" on the Russian layout, the same key (L) and "Y" on the Latin one.
  return key == static_cast<KeyCode>("Д"_cp[0]) || key == static_cast<KeyCode>("д"_cp[0]) ||
         key == 'L' || key == 'l' || key == 'Y' || key == 'y';
}

// The page's hot keys: only Alt-X (F10 means nothing in the menus).
void SelectPageKeys() {
  SetHotKeys(2);
  Keys.current.Remove(kKeyF10);
  ShowKeyBar(kPageBar);
}

void RunPage() {
  for (;;) {
    const KeyCode key = GetKey();
    if (Keys.HotKeyHit || key == kKeyEsc) return;
    switch (key) {
      case kKeyF1:
        ShowHelpFrom(kHelpHeading);
        if (Keys.HotKeyHit) return;
        SelectPageKeys();
        break;
      case kKeyDel: {
        ShowPrompt(kClearQuestion);
        const KeyCode answer = GetKey();
        ClosePrompt();
        if (Keys.HotKeyHit) return;
        if (IsYes(answer)) {
          ClearProgress();
          Refill();
          DrawPage();
        }
        break;
      }
      default: {
        const int top = PagedTopLine(key, ThePage.top, static_cast<int>(ThePage.lines.size()),
                                     kListRows);
        if (top == ThePage.top) break;
        ThePage.top = top;
        if (key == kKeyUp) {
          ScrollList(1);
          DrawRow(1);
        } else if (key == kKeyDown) {
          ScrollList(0);
          DrawRow(kListRows);
        } else {
          DrawPage();
        }
        break;
      }
    }
  }
}

}  // namespace

std::string ProgressPageHeads() {
  std::string heads;
  Put(heads, kNameAt, "Урок"_cp);
  Put(heads, kExampleAt, "Пример"_cp);
  Put(heads, kOpenedEnd - 6, "Открыт"_cp);
  Put(heads, kDateAt, "Когда"_cp);
  Put(heads, kStepsEnd - 5, "Шагов"_cp);
  Put(heads, kQuestionsAt + 4, "Вопросы"_cp);
  return heads;
}

std::string ProgressPageSubheads() {
  std::string heads;
  Put(heads, kQuestionsAt - 2, "сразу верно всего"_cp);
  return heads;
}

std::vector<ProgressPageLine> ProgressPageLines() {
  std::vector<ProgressPageLine> lines;
  Menu* const groups[] = {&ElementsMenu, &ScreensSoundsMenu, &OtherTopicsMenu};
  int lesson = 0, opened = 0, finished = 0;
  QuestionCounts total;
  for (int g = 0; g < 3; ++g) {
    const Menu& group = *groups[g];
    lines.push_back({" " + TrimRight(MainMenu.Item(g + 1).text), true});
    for (int i = 1; i <= kMenuItemCount && group.Item(i).HasTarget(); ++i) {
      ++lesson;
      lines.push_back({LessonLine(group.Item(i).text, lesson)});
      const LessonProgress& l = LessonProgressOf(lesson);
      opened += l.opened > 0;
      finished += l.finished;
      const QuestionCounts c = CountQuestions(lesson);
      total.first += c.first;
      total.right += c.right;
      total.all += c.all;
    }
    lines.push_back({});
  }
  std::string sum = "  Всего: открыто уроков "_cp + std::to_string(opened) + " из "_cp +
                    std::to_string(lesson) + ", до конца "_cp + std::to_string(finished);
  Put(sum, kQuestionsAt, QuestionsText(total));
  lines.push_back({sum});
  lines.push_back({});
  for (const char* text : {
           "  Пример: \"до конца\" - пример пройден до конца (в уроке с меню - каждый",
           "  оператор выбран хотя бы раз), \"начат\" - урок открывали.",
           "  Открыт - сколько раз урок открывали, Когда - в последний раз.",
           "  Шагов - сколько операторов и строк примера выполнено.",
           "  Вопросы: верно с первого раза / верно всего / всего вопросов.",
           "  Ответ, который курс показал после двух ошибок, не засчитывается.",
       })
    lines.push_back({cp866::FromUtf8Lossy(text)});
  lines.push_back({});
  for (const std::string& line : StorageLines()) lines.push_back({line});
  lines.push_back({"  Del - стереть все успехи и начать заново."_cp});
  return lines;
}

void ShowProgressPage() {
  SyncProgress();
  ShowProgressNotices();

  const SavedConsole saved = SavedConsole::Take();
  console::ResetWindow();
  const std::uint16_t cursorShape = GetCursorShape();
  SetCursorShape(kHiddenCursorShape);

  const WindowDesc& help = Window(kHelpWindow);
  const ColorSet& c = help.colours;
  DisposeWindow(PageWindow);
  WindowInit(PageWindow, 1, 1, 80, 24, help.frameStyle, c[kBorder], c[kTitle], c[kLow],
             c[kNormal], c[kHigh], c[kInverse], kPageTitle);
  SelectPageKeys();
  OpenWindow(PageWindow);
  ThePage.top = 1;
  Refill();
  DrawPage();

  RunPage();

  CloseWindow();
  DisposeWindow(PageWindow);
  SetHotKeys(3);
  ShowKeyBar(kMainMenuBar);
  SetCursorShape(cursorShape);
  saved.Restore();
}

void ShowProgressNotices(bool startWindowKey) {
  if (Progress.notices.empty()) return;
  if (startWindowKey && console::KeyPressed() && !console::KeyboardGone() &&
      console::ReadKey() == 0)
    console::ReadKey();
  for (const std::string& notice : Progress.notices) {
    ShowPrompt(notice);
    if (!console::KeyboardGone() && console::ReadKey() == 0) console::ReadKey();
    ClosePrompt();
  }
  Progress.notices.clear();
}
