// The records lesson from end to end: the four field rows, reading names
// and ages, whole-record assignments against field assignments, the
// addresses of the fields (the restart: lesson_restart_test.cpp).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lessons/basic/records.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowBytes;
using probe::RowText;

// Screen rows of the data window's variable rows (four variables: the
// divider on row 17, header and rule below it).
constexpr int kRowXName = 20, kRowXAge = 21, kRowYName = 22, kRowYAge = 23;

std::string Name(const PersonRecord& r) {
  return std::string(reinterpret_cast<const char*>(r.name), r.nameLength);
}

// The value field of a row in the short layout: from the bar on.
std::string Value(int row) { return RowText(row, 21, 80); }
// The bar, a blank, the value text padded to 57 cells, the frame.
std::string Field(const std::string& text) {
  return "│ " + text + std::string(57 - text.size(), ' ') + "║";
}
std::string NameValue(const std::string& name) { return Field("'" + name + "'"); }
std::string AgeValue(int age) {
  const std::string n = std::to_string(age);
  return Field(std::string(3 - n.size(), ' ') + n);
}

class RecordsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(14);  // Записи
  }
  // Chooses statement n of the lesson menu (from any current statement).
  // The whole-record assignments blink two rows one after the other: the
  // next key waits for the second.
  void Choose(int n) override {
    Press({kScanHome});
    for (int i = 1; i < n; ++i) Press({kScanDown});
    Enter();
    if (n == 5 || n == 6) keyTime += keyGapMs;
  }
};

TEST_F(RecordsScenario, ScreenShowsTheFourFieldsWithRandomContents) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 14);
    EXPECT_EQ(Window(kHelpWindow).title, " Записи Спр. "_cp);
  });
  Type(' ');
  Check([] {
    // Items of width 17 with the I/O window: the menu in columns 31..51,
    // all ten items visible.
    EXPECT_EQ(LessonMenu.window.x1, 31);
    EXPECT_EQ(LessonMenu.window.x2, 51);
    EXPECT_EQ(LessonMenu.count, 10);
    EXPECT_EQ(RowText(3, 32, 50), " Readln(X.Name);   ");
    EXPECT_EQ(RowText(12, 32, 50), " Y.Age := X.Age;   ");
    EXPECT_EQ(RowText(17, 1, 2), "╟─");
    EXPECT_EQ(RowText(kRowXName, 2, 20), " X.Name │ String   ");
    EXPECT_EQ(RowText(kRowXAge, 2, 20), " X.Age  │ Byte     ");
    EXPECT_EQ(RowText(kRowYName, 2, 20), " Y.Name │ String   ");
    EXPECT_EQ(RowText(kRowYAge, 2, 20), " Y.Age  │ Byte     ");
    // The names are 0 to 10 random characters long.
    const RecordsVars& v = Records;
    EXPECT_LE(v.X.nameLength, 10);
    EXPECT_LE(v.Y.nameLength, 10);
    EXPECT_EQ(RowBytes(kRowXName, 22, 24 + v.X.nameLength), " '" + Name(v.X) + "'");
    EXPECT_EQ(RowBytes(kRowYName, 22, 24 + v.Y.nameLength), " '" + Name(v.Y) + "'");
    EXPECT_EQ(Value(kRowXAge), AgeValue(v.X.Age));
    EXPECT_EQ(Value(kRowYAge), AgeValue(v.Y.Age));
  });
  Run();
}

struct AssignCase {
  int item;
  std::string xName, yName;  // shown after the statement
  int xAge, yAge;
};
std::string CaseName(const AssignCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_", c.xName, "_", c.yName, "_", Number(c.xAge), "_", Number(c.yAge)});
}
void PrintTo(const AssignCase& c, std::ostream* os) { *os << CaseName(c); }

class RecordsAssignments : public RecordsScenario,
                           public testing::WithParamInterface<AssignCase> {};

// X is 'abcd', 30 and Y is 'Mary', 255 before each statement.
TEST_P(RecordsAssignments, ChangeOnlyTheirTarget) {
  const AssignCase& k = GetParam();
  ToLesson();
  Type(' ');
  Readln(1, "abcd");
  Readln(2, "30");
  Readln(3, "Mary");
  Readln(4, "255");
  Choose(k.item);
  Check([k] {
    const RecordsVars& v = Records;
    EXPECT_EQ(Name(v.X), k.xName);
    EXPECT_EQ(Name(v.Y), k.yName);
    EXPECT_EQ(v.X.Age, k.xAge);
    EXPECT_EQ(v.Y.Age, k.yAge);
    EXPECT_EQ(Value(kRowXName), NameValue(k.xName));
    EXPECT_EQ(Value(kRowXAge), AgeValue(k.xAge));
    EXPECT_EQ(Value(kRowYName), NameValue(k.yName));
    EXPECT_EQ(Value(kRowYAge), AgeValue(k.yAge));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordsAssignments,
    testing::Values(AssignCase{5, "Mary", "Mary", 255, 255},   // X := Y
                    AssignCase{6, "abcd", "abcd", 30, 30},     // Y := X
                    AssignCase{7, "Mary", "Mary", 30, 255},    // X.Name := Y.Name
                    AssignCase{8, "abcd", "abcd", 30, 255},    // Y.Name := X.Name
                    AssignCase{9, "abcd", "Mary", 255, 255},   // X.Age := Y.Age
                    AssignCase{10, "abcd", "Mary", 30, 30}),
    testnames::ByCaseName<AssignCase>);  // Y.Age := X.Age

// A name assignment copies the length and the characters within it; a
// record assignment copies every byte, the unused characters too.
TEST_F(RecordsScenario, RecordAssignmentCopiesEveryByteNameAssignmentOnlyTheName) {
  ToLesson();
  Type(' ');
  Readln(1, "abcdefghij");
  Readln(3, "zz");
  Choose(7);  // X.Name := Y.Name;
  Check([] {
    EXPECT_EQ(Records.X.nameLength, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Records.X.name), 10), "zzcdefghij");
    EXPECT_EQ(Value(kRowXName), NameValue("zz"));
  });
  Choose(5);  // X := Y;
  Check([] {
    EXPECT_EQ(std::memcmp(&Records.X, &Records.Y, sizeof(PersonRecord)), 0);
    EXPECT_EQ(Value(kRowXName), NameValue("zz"));
  });
  Run();
}

TEST_F(RecordsScenario, AgeAssignmentRightAfterTheStartCopiesTheRandomByte) {
  ToLesson();
  Type(' ');
  Choose(9);  // X.Age := Y.Age;
  Check([] {
    EXPECT_EQ(Records.X.Age, Records.Y.Age);
    EXPECT_EQ(Value(kRowXAge), Value(kRowYAge));
    EXPECT_EQ(Value(kRowXAge), AgeValue(Records.Y.Age));
  });
  Run();
}

TEST_F(RecordsScenario, NameReaderTakesUpToTenCharactersOrNone) {
  ToLesson();
  Type(' ');
  Readln(1, "Ivan Petrov");  // the eleventh character is not taken
  Readln(3, "");             // an empty name is a name of length 0
  Check([] {
    EXPECT_EQ(Name(Records.X), "Ivan Petro");
    EXPECT_EQ(Value(kRowXName), NameValue("Ivan Petro"));
    EXPECT_EQ(Records.Y.nameLength, 0);
    EXPECT_EQ(Value(kRowYName), NameValue(""));
  });
  Run();
}

TEST_F(RecordsScenario, AgeReaderTakesZeroToTwoHundredFiftyFive) {
  ToLesson();
  Type(' ');
  Choose(2);
  Type("256");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 255.")) << probe::ScreenText(); });
  Esc();
  Type("-1");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 255.")); });
  Esc();
  Type("$FF");
  Enter();
  Readln(4, "0");
  Check([] {
    EXPECT_EQ(Records.X.Age, 255);
    EXPECT_EQ(Value(kRowXAge), AgeValue(255));
    EXPECT_EQ(Records.Y.Age, 0);
    EXPECT_EQ(Value(kRowYAge), AgeValue(0));
  });
  Run();
}

TEST_F(RecordsScenario, AddressesShowTheFieldsOfBothRecords) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  Check([] {
    const std::vector<std::pair<int, std::string>> rows = {
        {kRowXName, "DSEG:$0000"}, {kRowXAge, "DSEG:$000B"},
        {kRowYName, "DSEG:$000C"}, {kRowYAge, "DSEG:$0017"}};
    for (const auto& [row, address] : rows)
      EXPECT_NE(RowText(row).find(address), std::string::npos) << RowText(row);
  });
  Run();
}

}  // namespace
}  // namespace shelltest
