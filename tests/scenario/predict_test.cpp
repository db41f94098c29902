// Predicting (Alt-P) and the stepping flow the learners asked for: a guess
// for a statement or a line, right and wrong, marked in the history; a
// character typed at a Readln line's prompt starting the value; Backspace at
// the restart prompt taking the last line back.
#include <string>

#include "lesson/history.h"
#include "lesson/listing.h"
#include "lessons/basic/ifcase.h"
#include "lessons/basic/integers.h"
#include "lessons/basic/loops.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

std::size_t Entries() { return History.entries.size(); }
const HistoryEntry& Last() { return History.entries.back(); }

class PredictScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // Integers: X = Y = 300, then the highlight on "Z := X * Y;".
  void IntegersReadyForZ() {
    OpenLesson(1);
    Type(' ');
    Readln(1, "300");
    Readln(2, "300");
    Press({kScanHome});
    for (int i = 1; i < 6; ++i) Press({kScanDown});
  }
};

TEST_F(PredictScenario, RightGuessForAStatementIsConfirmedAndMarked) {
  IntegersReadyForZ();
  Press({kScanAltP});
  Check([] { EXPECT_TRUE(OnScreen("Прогноз: Z =")) << probe::ScreenText(); });
  Type("24464");
  Enter();
  Check([] {
    EXPECT_TRUE(OnScreen("Прогноз верен: Z = 24464")) << probe::ScreenText();
    EXPECT_EQ(Integers.Z, 24464);  // the statement ran
  });
  Type(' ');
  Check([] {
    EXPECT_FALSE(OnScreen("Прогноз"));
    ASSERT_EQ(Entries(), 3u);
    EXPECT_EQ(Last().guess, GuessMark::kRight);
    EXPECT_EQ(cp866::ToUtf8(HistoryLines()[HistoryLines().size() - 2]).rfind("    3. Z := X * Y;  (прогноз верен)", 0), 0u);
  });
  Run();
}

TEST_F(PredictScenario, WrongGuessShowsBothValues) {
  IntegersReadyForZ();
  Press({kScanAltP});
  Type("$64");  // the reader's notations: 100
  Enter();
  Check([] {
    EXPECT_TRUE(OnScreen("Прогноз неверен: Z = 100")) << probe::ScreenText();
    EXPECT_TRUE(OnScreen("Получилось: Z = 24464")) << probe::ScreenText();
  });
  Type(' ');
  Check([] {
    ASSERT_EQ(Entries(), 3u);
    EXPECT_EQ(Last().guess, GuessMark::kWrong);
    EXPECT_EQ(Last().guessText, "100");
    // The guess typed in the I/O window is gone from it: no output of the example.
    EXPECT_FALSE(OnScreen("$64"));
  });
  Run();
}

TEST_F(PredictScenario, ReadlnHasNothingToPredict) {
  OpenLesson(1);
  Type(' ');
  Press({kScanHome, kScanAltP});  // on "Readln(X);"
  Check([] {
    EXPECT_EQ(Entries(), 0u);
    EXPECT_FALSE(OnScreen("Прогноз"));
    EXPECT_FALSE(History.guessPending);
  });
  Readln(1, "7");  // the menu waits on as before
  Check([] { EXPECT_EQ(Integers.X, 7); });
  Run();
}

TEST_F(PredictScenario, GuessesForTheConditionsOfAListing) {
  OpenLesson(5);
  Type(' ');
  Type(' ');
  Type('Q');
  Enter();
  Press({kScanAltP});  // at "if (C >= 'A') and"
  Check([] {
    EXPECT_TRUE(OnScreen("Прогноз:  C >= 'A'  -  T (TRUE) или F (FALSE)?")) << probe::ScreenText();
  });
  Type('f');
  Check([] {
    EXPECT_TRUE(OnScreen("Прогноз неверен: FALSE")) << probe::ScreenText();
    EXPECT_TRUE(OnScreen("Получилось: TRUE"));
  });
  Type(' ');
  Press({kScanAltP});  // at "   (C <= 'Z') then"
  Type('T');
  Check([] { EXPECT_TRUE(OnScreen("Прогноз верен: TRUE")) << probe::ScreenText(); });
  Type(' ');
  Check([] {
    ASSERT_EQ(Entries(), 3u);
    EXPECT_EQ(History.entries[1].guess, GuessMark::kWrong);
    EXPECT_EQ(History.entries[2].guess, GuessMark::kRight);
    EXPECT_EQ(Listing.highlighted, 4);
  });
  // Step back over a guessed line: the guess is no part of the steps.
  Type(8);
  Check([] {
    EXPECT_EQ(Listing.highlighted, 3);
    EXPECT_EQ(Entries(), 2u);
  });
  Type(' ');
  Check([] { EXPECT_EQ(Listing.highlighted, 4); });
  Run();
}

TEST_F(PredictScenario, GuessForAnAssignmentLine) {
  OpenLesson(8);  // While
  Type(' ');
  for (const char* v : {"1", "5", "2"}) {
    Type(' ');
    Type(v);
    Enter();
  }
  Type(' ');           // while I <= Limit do
  Press({kScanAltP});  // at "  I := I + Add;"
  Type("3");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Прогноз верен: I = 3")) << probe::ScreenText(); });
  Type(' ');
  Press({kScanAltP});  // "  Writeln(I);" sets nothing: a beep, the prompt waits on
  Check([] {
    EXPECT_FALSE(OnScreen("Прогноз"));
    EXPECT_EQ(Listing.highlighted, 7);
    EXPECT_EQ(Entries(), 5u);
  });
  Run();
}

// "Y := Func;" sets Y only when Func returns: the guess belongs there.
TEST_F(PredictScenario, TheProceduresLessonTakesTheGuessForYWhereFuncReturns) {
  OpenLesson(15);
  Type(' ');
  Type(' ');                     // begin
  Type('5');                     // Readln(X): 5
  Enter();
  for (int i = 0; i < 5; ++i) Type(' ');  // Proc; and its body
  Press({kScanAltP});            // at "  Y := Func;": a beep, the prompt waits on
  Check([] {
    EXPECT_EQ(Listing.highlighted, 15);
    EXPECT_FALSE(OnScreen("Прогноз"));
  });
  Type(' ');
  Type(' ');                     // function Func's begin
  Type(' ');
  Type('7');                     // Readln(X): 7
  Enter();
  Type(' ');                     // Func := X;
  Press({kScanAltP});            // at "end; { Func }"
  Type("7");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Прогноз верен: Y = 7")) << probe::ScreenText(); });
  Type(' ');
  Run();
}

// --- The stepping flow -------------------------------------------------------

TEST_F(PredictScenario, ACharacterTypedAtAReadlnLineStartsTheValue) {
  OpenLesson(7);  // For
  Type(' ');
  Type('4');  // at "Readln(Strt);": the line runs, 4 is the value's first digit
  Type('2');
  Enter();
  Check([] {
    EXPECT_EQ(ForExample.Strt, 42);
    EXPECT_EQ(Listing.highlighted, 2);
  });
  Type('-');  // a sign starts the next one
  Type('3');
  Enter();
  Check([] { EXPECT_EQ(ForExample.Stop, -3); });
  Run();
}

TEST_F(PredictScenario, ACharacterTypedAtTheIfLessonsReadlnIsC) {
  OpenLesson(5);
  Type(' ');
  Type('q');
  Enter();
  Check([] {
    EXPECT_EQ(IfExample.C, 'q');
    EXPECT_EQ(Listing.highlighted, 2);
  });
  Run();
}

TEST_F(PredictScenario, BackspaceAtTheRestartPromptTakesTheLastLineBack) {
  OpenLesson(5);
  Type(' ');
  Type('Q');
  Enter();
  for (int i = 0; i < 3; ++i) Type(' ');  // lines 2, 3, 4: the end
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_EQ(Entries(), 4u);
  });
  Type(8);
  Check([] {
    EXPECT_FALSE(OnScreen("рестарт   примера"));
    EXPECT_TRUE(OnScreen("Выполнение выделенного оператора"));
    EXPECT_EQ(Listing.highlighted, 4);
    EXPECT_EQ(IfExample.C, 'Q');
    EXPECT_EQ(Entries(), 3u);
  });
  Type(8);  // and further back
  Check([] { EXPECT_EQ(Listing.highlighted, 3); });
  Type(' ');
  Type(' ');
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")); });
  Type('x');  // any other key restarts
  Check([] {
    EXPECT_EQ(Listing.highlighted, 1);
    EXPECT_FALSE(OnScreen("рестарт   примера"));
  });
  Run();
}

}  // namespace
}  // namespace shelltest
