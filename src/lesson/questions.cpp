#include "lesson/questions.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "lesson/msgbox.h"
#include "lesson/progress.h"
#include "lesson/savedconsole.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/shellstate.h"
#include "screen/textutil.h"
#include "screen/windows.h"

QuestionsState Questions;

void ResetQuestionsState() { Questions = QuestionsState{}; }

void ClearQuestionsLoaded() { Questions.questionsLoaded = false; }

namespace {

const std::string kReadingText = "Чтение вопросов...  "_cp;
const std::string kContinueLine = "Любая кл. - продолжение.  "_cp;
const std::string kLastRight = "Молодец! Конец вопросам.   Любая кл. - продолжение.  "_cp;
const std::string kRight = "Молодец!  Любая кл. - продолжение.  "_cp;
const std::string kWrong = "Ещё разок."_cp;
const std::string kHopelessHint = "Увы!!"_cp;  // such a hint is not repeated
const std::string kRightAnswerIs = "Неверно. Правильный ответ:"_cp;
// The mark of a question answered right at the first try, in the bottom
// edge of the window's frame, where it moves nothing of the dialog.
const std::string kFirstTryMark = " √ верно с первого раза "_cp;
constexpr int kMarkRightColumn = 77;  // the mark's last column on the screen
// The wrong answers that get the hint; after them the right answer is shown.
constexpr int kHintedTries = 2;
// The keys of A..E on the Russian layout.
const std::string kRussianLetters = "фисву"_cp;
const std::string kRussianCapitals = "ФИСВУ"_cp;

constexpr int kQuestionRow = 2;
constexpr int kLetterColumn = 2;
constexpr int kAnswerColumn = 5;
constexpr int kInteriorWidth = 78;  // the questions window is the full screen

WindowDesc& QuestionsWindow() { return Window(kQuestionsWindow); }

QuestionRecord& CurrentRecord() { return Questions.records[Questions.currentQuestion - 1]; }

// Texts stop at the window's right edge instead of running into the next row.
void WriteClipped(std::string_view text, int column, int row, std::uint8_t attribute) {
  WriteWinAt(Truncate(text, kInteriorWidth - column + 1), column, row, attribute);
}

void DrawAnswer(int i, ColorRole role) {
  WriteClipped(CurrentRecord().answers[i - 1], kAnswerColumn, i + 3,
               QuestionsWindow().colours[role]);
}

// A question of the help file that has answers to judge (a lesson without
// questions shows an empty one).
bool RealQuestion() {
  return Questions.currentQuestion <= Questions.questionCount && CurrentRecord().answerCount > 0;
}

// The mark of the current question in the bottom edge, or the plain edge.
void DrawFirstTryMark() {
  const WindowDesc& w = QuestionsWindow();
  if (w.frameStyle == 0) return;
  const int width = static_cast<int>(kFirstTryMark.size());
  const int x = kMarkRightColumn - width + 1;
  const bool first =
      RealQuestion() && QuestionProgressOf(Questions.currentQuestion).result == QuestionResult::kFirst;
  if (first)
    WriteCells(kFirstTryMark, x, w.y2, w.colours[kTitle]);
  else
    WriteCells(std::string(static_cast<std::size_t>(width),
                           static_cast<char>(kFrameChars[w.frameStyle - 1][5])),
               x, w.y2, w.colours[kBorder]);
}

void ShowQuestion() {
  const QuestionRecord& q = CurrentRecord();
  const ColorSet& colours = QuestionsWindow().colours;
  ClearWindow();
  WriteClipped(q.text, kLetterColumn, kQuestionRow, colours[kLow]);
  for (int i = 1; i <= q.answerCount; ++i) {
    WriteWinAt(std::string(1, static_cast<char>('A' + i - 1)) + ".", kLetterColumn, i + 3,
               colours[kNormal]);
    DrawAnswer(i, kHigh);
  }
  Questions.selectedAnswer = 1;
  if (q.answerCount > 0) DrawAnswer(1, kInverse);
  DrawFirstTryMark();
}

void Select(int answer) {
  DrawAnswer(Questions.selectedAnswer, kHigh);
  Questions.selectedAnswer = answer;
  DrawAnswer(answer, kInverse);
}

// Shows a prompt until a key is pressed.
void Tell(std::string_view text) {
  ShowPrompt(text);
  GetKey();
  ClosePrompt();
}

// Letters count in either case, and the Russian layout's letters on the
// keys of A..E stand for those; extended keys keep their codes.
KeyCode UpCase(KeyCode key) {
  if (key >= 'a' && key <= 'z') return static_cast<KeyCode>(key - 'a' + 'A');
  for (std::size_t i = 0; i < kRussianLetters.size(); ++i)
    if (key == static_cast<KeyCode>(kRussianLetters[i]) ||
        key == static_cast<KeyCode>(kRussianCapitals[i]))
      return static_cast<KeyCode>('A' + i);
  return key;
}

// The box after a wrong answer: the hint (unless it is hopeless), or the
// right answer once the hint has been given kHintedTries times.
std::string WrongAnswerText(int tries) {
  const QuestionRecord& q = CurrentRecord();
  if (tries > kHintedTries && q.correctAnswer >= 1 && q.correctAnswer <= q.answerCount) {
    const char letter = static_cast<char>('A' + q.correctAnswer - 1);
    return kRightAnswerIs + "\\" + letter + ". " + q.answers[q.correctAnswer - 1] + "\\" +
           kContinueLine;
  }
  std::string text = kWrong + "\\";
  if (!q.hint.starts_with(kHopelessHint)) text += q.hint + ".\\";
  return text + kContinueLine;
}

// Judges an answer; true when the dialog ends with it.
bool Answer(int answer) {
  const int current = Questions.currentQuestion;
  const std::size_t slot = static_cast<std::size_t>(current - 1);
  const bool real = RealQuestion();
  if (answer != CurrentRecord().correctAnswer) {
    const int tries = ++Questions.wrongTries[slot];
    if (real) NoteWrongAnswer(current);
    const bool shows = real && tries > kHintedTries;
    if (shows) {
      Questions.answerShown[slot] = true;
      NoteAnswerShown(current);
    }
    Tell(WrongAnswerText(shows ? tries : 0));
    return false;
  }
  if (real) NoteRightAnswer(current, Questions.answerShown[slot]);
  if (Questions.currentQuestion >= Questions.questionCount) {
    Tell(kLastRight);
    Questions.currentQuestion = 1;
    return true;
  }
  Tell(kRight);
  ++Questions.currentQuestion;
  if (!Keys.HotKeyHit) ShowQuestion();
  return false;
}

void RunDialog() {
  ShowQuestion();
  for (;;) {
    const KeyCode key = UpCase(GetKey());
    if (Keys.HotKeyHit) return;
    const QuestionRecord& q = CurrentRecord();
    const int count = q.answerCount;
    switch (key) {
      case kKeyUp:
        if (count > 0) Select(Questions.selectedAnswer == 1 ? count : Questions.selectedAnswer - 1);
        break;
      case kKeyDown:
        if (count > 0) Select(Questions.selectedAnswer == count ? 1 : Questions.selectedAnswer + 1);
        break;
      case kKeyPgUp:
        if (Questions.currentQuestion > 1) {
          --Questions.currentQuestion;
          ShowQuestion();
        }
        break;
      case kKeyPgDn:
        if (Questions.currentQuestion < Questions.questionCount) {
          ++Questions.currentQuestion;
          ShowQuestion();
        }
        break;
      case kKeyF1:
        if (RealQuestion()) NoteHintOpened(Questions.currentQuestion);
        Tell(q.hint + ".\\" + kContinueLine);
        break;
      case kKeyEsc:
        return;
      case kKeyEnter:
        if (Answer(Questions.selectedAnswer)) return;
        break;
      default:
        if (key >= 'A' && key <= 'Z') {
          const int answer = key - 'A' + 1;
          if (answer > count) break;
          Select(answer);
          if (Answer(answer)) return;
        }
        break;
    }
    if (Keys.HotKeyHit) return;
  }
}

}  // namespace

void LoadQuestions() {
  WindowDesc& w = QuestionsWindow();
  OpenWindow(w);
  QuestionsState& s = Questions;
  s.questionCount = 0;
  const HelpIndexEntry& topic = HelpTopic(Shell.LessonNumber);
  SeekHelpFile(topic.questionsOffset);
  s.records.fill(QuestionRecord{});
  ClearWindow();
  WriteWinAt(kReadingText, 2, 2, w.colours[kNormal]);

  // A block that claims more questions or answers than the records hold is
  // read through (so that the next record starts in its place) and cut.
  const int wanted = std::min<int>(topic.questionCount, kMaxQuestions);
  while (s.questionCount < wanted) {
    QuestionRecord& q = s.records[s.questionCount++];
    q.text = Truncate(ReadHelpLine(), kMaxHelpLineLength);
    const int answers = ReadHelpByte();
    for (int i = 0; i < answers; ++i) {
      std::string line = ReadHelpLine();
      if (i < kMaxAnswers) q.answers[i] = Truncate(line, kMaxHelpLineLength);
    }
    q.answerCount = static_cast<std::uint8_t>(std::min(answers, kMaxAnswers));
    q.hint = Truncate(ReadHelpLine(), kMaxHelpLineLength);
    q.correctAnswer = ReadHelpByte();
  }

  ClearWindow();
  // The lesson's questions start at the first one not yet answered right.
  s.wrongTries.fill(0);
  s.answerShown.fill(false);
  s.currentQuestion = 1;
  for (int q = 1; q <= s.questionCount; ++q) {
    if (QuestionProgressOf(q).result < QuestionResult::kLater) {
      s.currentQuestion = q;
      break;
    }
  }
}

void AskQuestions() {
  const SavedConsole saved = SavedConsole::Take();
  const std::uint16_t cursorShape = GetCursorShape();
  SetCursorShape(kHiddenCursorShape);
  console::ResetWindow();

  ShowKeyBar(kQuestionsBar);
  SetHotKeys(1);
  if (!Questions.questionsLoaded) {
    LoadQuestions();
    Questions.questionsLoaded = true;
  }
  OpenWindow(QuestionsWindow());

  RunDialog();
  SyncProgress();

  SetHotKeys(0);
  CloseWindow();
  ShowKeyBar(kStandardLessonBar);
  SetCursorShape(cursorShape);
  saved.Restore();
}

void InstallQuestionsDialog() { Keys.questionsDialog = &AskQuestions; }
