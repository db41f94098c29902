// The questions dialog and the learner's progress: the Russian layout's
// letters answer, the right answer after two hints (and the question then
// not earned), the mark of a question answered right at the first try, and
// a lesson's questions starting at the first one not yet answered right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/progress.h"
#include "runtime/cp866.h"
#include "support/help_scenario.h"

namespace {

using namespace helptest;

const std::string kContinue = "Любая кл. - продолжение.  "_cp;
const std::string kMark = " √ верно с первого раза "_cp;
constexpr int kMarkColumn = 54;  // the mark ends in column 77 of the bottom edge
constexpr int kBottomRow = 24;

std::string QuestionShown() { return TrimRight(probe::RowBytes(3, 3, 79)); }
int HighlightedAnswer(int count) {
  int found = 0;
  for (int i = 1; i <= count; ++i)
    if (probe::AttrAt(6, i + 4) == kInverseAttr) found = found == 0 ? i : -1;
  return found;
}
std::string MarkCells() {
  return probe::RowBytes(kBottomRow, kMarkColumn, kMarkColumn + static_cast<int>(kMark.size()) - 1);
}

class QuestionsProgressTest : public HelpScenario {
 protected:
  void SetUp() override {
    HelpScenario::SetUp();
    helpfile::Topic lesson;
    lesson.questions = {
        {"Что такое 2 + 2?"_cp, {"Три"_cp, "Четыре"_cp, "Пять"_cp}, "Сложите ещё раз"_cp, 2},
        {"Вопрос второй"_cp, {"Да"_cp, "Нет"_cp}, "Увы!! Так нельзя"_cp, 1},
        {"Пятая буква?"_cp, {"a", "b", "c", "d", "e"}, "Считайте"_cp, 5},
    };
    UseHelpFile({{1, lesson}});
    InLesson();
  }
};

TEST_F(QuestionsProgressTest, TheRussianLayoutsLettersOnTheKeysOfAToEAnswer) {
  Press({kScanAltQ, kScanPgDn, kScanPgDn});  // the question with five answers
  // Each key, and the answer it chooses; the wrong ones open a box that a
  // blank closes. A Russian letter on another key does nothing.
  const std::vector<std::pair<std::string, int>> steps = {
      {"р"_cp, 1}, {"ф"_cp, 1}, {"И"_cp, 2}, {"с"_cp, 3}, {"В"_cp, 4},
      {"Ф"_cp, 1}, {"и"_cp, 2}, {"С"_cp, 3}, {"в"_cp, 4}, {"У"_cp, 5}};
  for (const auto& [key, answer] : steps) {
    Key(static_cast<std::uint8_t>(key[0]));
    Check([answer = answer, key = key] {
      EXPECT_EQ(HighlightedAnswer(5), answer) << cp866::ToUtf8(key);
      EXPECT_EQ(Window(kMessageWindow).state == 1, key != "р"_cp) << cp866::ToUtf8(key);
    });
    if (key != "р"_cp) Key(' ');
  }
  EXPECT_EQ(Read(), 0) << "the right answer to the last question ends the dialog";
  EXPECT_EQ(QuestionProgressOf(3).wrong, 8u);
}

TEST_F(QuestionsProgressTest, AfterTwoHintsTheRightAnswerIsShownAndNotEarned) {
  Press({kScanAltQ});
  const std::vector<std::string> hint = BoxedLines({"Ещё разок."_cp, "Сложите ещё раз."_cp, kContinue});
  const std::vector<std::string> shown =
      BoxedLines({"Неверно. Правильный ответ:"_cp, "B. Четыре"_cp, kContinue});
  for (const auto& [key, box] : std::vector<std::pair<char, std::vector<std::string>>>{
           {'A', hint}, {'C', hint}, {'A', shown}, {'C', shown}}) {
    Key(static_cast<std::uint8_t>(key));
    Check([box = box] { EXPECT_EQ(PromptLines(), box); });
    Key(' ');
  }
  Check([] {
    EXPECT_EQ(QuestionShown(), "Что такое 2 + 2?"_cp) << "the question stays";
    EXPECT_EQ(QuestionProgressOf(1).result, QuestionResult::kShown);
  });
  Key('B');
  Check([] { EXPECT_EQ(PromptLines(), BoxedLines({"Молодец!  Любая кл. - продолжение.  "_cp})); });
  Key(' ');
  // A hopeless hint is never shown: "Ещё разок." twice, then the answer.
  for (const auto& box : {BoxedLines({"Ещё разок."_cp, kContinue}),
                          BoxedLines({"Ещё разок."_cp, kContinue}),
                          BoxedLines({"Неверно. Правильный ответ:"_cp, "A. Да"_cp, kContinue})}) {
    Key('B');
    Check([box] { EXPECT_EQ(PromptLines(), box); });
    Key(' ');
  }
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(QuestionProgressOf(1), (QuestionProgress{QuestionResult::kShown, 4, false}));
  EXPECT_EQ(QuestionProgressOf(2), (QuestionProgress{QuestionResult::kShown, 3, false}));
}

TEST_F(QuestionsProgressTest, AQuestionRightAtTheFirstTryIsMarkedInTheFrame) {
  Press({kScanAltQ});
  Check([] { EXPECT_EQ(MarkCells(), std::string(kMark.size(), '\xCD')); });
  Key('B');  // right at once
  Key(' ');
  Key('B');  // wrong, then right
  Key(' ');
  Key('A');
  Key(' ');
  Check([] {
    EXPECT_EQ(QuestionShown(), "Пятая буква?"_cp);
    EXPECT_EQ(MarkCells(), std::string(kMark.size(), '\xCD'));
  });
  Press({kScanPgUp});
  Check([] {
    EXPECT_EQ(QuestionShown(), "Вопрос второй"_cp);
    EXPECT_EQ(QuestionProgressOf(2).result, QuestionResult::kLater);
    EXPECT_EQ(MarkCells(), std::string(kMark.size(), '\xCD'));
  });
  Press({kScanPgUp});
  Check([] {
    EXPECT_EQ(QuestionShown(), "Что такое 2 + 2?"_cp);
    EXPECT_EQ(MarkCells(), kMark);
    EXPECT_EQ(probe::AttrAt(kMarkColumn + 1, kBottomRow), kDialogColours[kTitle]);
    // The dialog's own rows are as they always were.
    EXPECT_EQ(probe::RowBytes(5, 3, 4), "A.");
    EXPECT_EQ(HighlightedAnswer(3), 1);
  });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
}

TEST_F(QuestionsProgressTest, TheQuestionsStartAtTheFirstNotYetAnsweredRight) {
  Progress.mine.Lesson(1).questions[0].result = QuestionResult::kFirst;
  Progress.mine.Lesson(1).questions[1].result = QuestionResult::kShown;
  Press({kScanAltQ});
  Check([] { EXPECT_EQ(QuestionShown(), "Вопрос второй"_cp); });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);

  // With every question answered right the dialog starts at the first.
  ClearQuestionsLoaded();
  for (QuestionProgress& q : Progress.mine.Lesson(1).questions) q.result = QuestionResult::kLater;
  Press({kScanAltQ});
  Check([] { EXPECT_EQ(QuestionShown(), "Что такое 2 + 2?"_cp); });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
}

}  // namespace
