#include "lesson/questions.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "lesson/msgbox.h"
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

// Letters count in either case; extended keys keep their codes.
KeyCode UpCase(KeyCode key) {
  return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key;
}

// Judges an answer; true when the dialog ends with it.
bool Answer(int answer) {
  if (answer != CurrentRecord().correctAnswer) {
    std::string text = kWrong + "\\";
    const std::string& hint = CurrentRecord().hint;
    if (!hint.starts_with(kHopelessHint)) text += hint + ".\\";
    Tell(text + kContinueLine);
    return false;
  }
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
  s.currentQuestion = 1;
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

  SetHotKeys(0);
  CloseWindow();
  ShowKeyBar(kStandardLessonBar);
  SetCursorShape(cursorShape);
  saved.Restore();
}

void InstallQuestionsDialog() { Keys.questionsDialog = &AskQuestions; }
