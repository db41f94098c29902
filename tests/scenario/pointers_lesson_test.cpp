// The pointers lesson from end to end: the random pointer P and the memory
// it designates at the start, the refused assignments through an unset or
// nil P, assignments and reads through P = @X and P = @Y seen in both rows,
// the addresses of the long layout and the restart.
#include <string>
#include <vector>

#include "lesson/vartable.h"
#include "lessons/topics/pointers.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

// A row read from the screen is padded with blanks to the width of the window. Without the padding
// a short text compares directly, and an empty row becomes "", which the restart test relies on.
std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Screen rows of the four variables (the divider on row 17, header and
// rule below it).
constexpr int kRowX = 20, kRowY = 21, kRowP = 22, kRowPointee = 23;

// The value text of a row in the short layout, without the field's blank.
std::string Value(int row) { return TrimmedRight(RowText(row, 23, 79)); }
// An Integer value right-aligned in 7.
std::string Int7(int v) {
  // Int7(-9) gives five blanks and "-9". The longest Integer, -32768, takes 6 characters. The
  // subtraction is unsigned, so a text of more than 7 characters would wrap to a huge count
  // instead of giving no padding.
  const std::string n = std::to_string(v);
  return std::string(7 - n.size(), ' ') + n;
}
// The address cell of a row in the long layout.
std::string AddressCell(int row) { return RowText(row, 23, 33); }
// Row r of the I/O window's interior.
std::string IORow(int r) { return TrimmedRight(RowText(1 + r, 49, 79)); }

// The formatted address is in CP866 and the probed screen text in UTF-8, so it is converted before
// the two are compared.
std::string Address(FarAddress a) { return cp866::ToUtf8(FormatFarAddress(a)); }

// Item numbers for Choose and Readln, counted from 1 in menu order: kPNil is 4, kPointeeFromX is
// 7, kWritePointee is 13. A statement added to or moved in the lesson menu must be moved here too.
enum Item {
  kReadX = 1, kReadY, kReadPointee, kPNil, kPAtX, kPAtY, kPointeeFromX, kPointeeFromY,
  kXFromPointee, kYFromPointee, kWriteX, kWriteY, kWritePointee,
};

class PointersScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // Assignments through P blink two rows one after the other.
    keyGapMs = 2500;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(25);  // Указат.
  }
  void Start() {
    ToLesson();
    Type(' ');
  }
  // Goes before Start, so that the lesson opens in the long layout, the one with the address
  // cells.
  void EnableHexBin() {
    SwitchHexBinOn();
    Press({kScanHome});
  }
};

// Every row shows what the model holds: X, Y, P and what P designates.
void ExpectRowsShowTheVariables() {
  const PointersVars& v = Pointers.vars;
  EXPECT_EQ(Value(kRowX), Int7(v.X));
  EXPECT_EQ(Value(kRowY), Int7(v.Y));
  EXPECT_EQ(Value(kRowPointee), Int7(Designated()));
}

TEST_F(PointersScenario, StartShowsARandomPointerAndTheMemoryItDesignates) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 25);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    // Item width 12 with the I/O window: the menu in columns 33..48.
    EXPECT_EQ(LessonMenu.window.x1, 33);
    EXPECT_EQ(LessonMenu.window.x2, 48);
    EXPECT_EQ(RowText(17, 1, 2), "╟─");
    EXPECT_EQ(RowText(kRowX, 2, 20), " X      │ Integer  ");
    EXPECT_EQ(RowText(kRowP, 2, 20), " P      │ ^Integer ");
    EXPECT_EQ(RowText(kRowPointee, 2, 20), " P^     │ Integer  ");
    const PointersState& s = Pointers;
    EXPECT_FALSE(s.PSet);
    // Zero is how the model holds nil, so a random P must differ from it to count as unset and not
    // as nil.
    EXPECT_NE(s.vars.P, 0u);
    // Compares addresses, not values: P^ must be the very cell kept for the starting pointer, as
    // another cell could hold an equal number by chance.
    EXPECT_EQ(&Designated(), &s.atStartAddress);
    EXPECT_EQ(Value(kRowP), "  " + Address(s.vars.P));
    ExpectRowsShowTheVariables();
  });
  Type(' ');
  Check([] { EXPECT_EQ(RowText(15, 34, 47), " Writeln(P^); "); });
  Run();
}

struct RefusalCase {
  const char* name;
  bool setNil;
  int item;
  std::string message;
};
std::string CaseName(const RefusalCase& c) { return c.name; }
// googletest finds PrintTo by the type's namespace and prints the case's name in its messages
// instead of raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PointersRefusals : public PointersScenario,
                 public testing::WithParamInterface<RefusalCase> {};

// Takes a snapshot of the model, tries the refused statement, closes the message and then runs
// Writeln(X). That last statement shows both that the menu is usable again and that no variable
// has changed.
TEST_P(PointersRefusals, AssignmentThroughAnUnsetOrNilPointerChangesNothing) {
  const RefusalCase& c = GetParam();
  Start();
  if (c.setNil) Choose(kPNil);
  // Static because one check fills it and a later one reads it. The snapshot comes after the
  // optional P := nil, so that P is expected to stay nil in those cases.
  static PointersState before;
  Check([] { before = Pointers; });
  Choose(c.item);
  Check([c] {
    EXPECT_TRUE(OnScreen(c.message)) << probe::ScreenText();
  });
  Esc();
  // No input was asked for: the next statement runs at once.
  Choose(kWriteX);
  Check([c] {
    const PointersState& s = Pointers;
    EXPECT_EQ(s.vars.X, before.vars.X);
    EXPECT_EQ(s.vars.Y, before.vars.Y);
    EXPECT_EQ(s.vars.P, before.vars.P);
    EXPECT_EQ(s.atStartAddress, before.atStartAddress);
    EXPECT_EQ(s.atNil, before.atNil);
    EXPECT_FALSE(OnScreen(c.message));
    // The number of statements echoed before Writeln(X), the refused one included. After P := nil
    // there are two, so Writeln(X); stands on row 3 and its output on row 4; otherwise on rows 2
    // and 3.
    const int echo = c.setNil ? 2 : 1;
    EXPECT_EQ(IORow(echo + 1), "Writeln(X);") << probe::ScreenText();
    EXPECT_EQ(IORow(echo + 2), std::to_string(s.vars.X));
    ExpectRowsShowTheVariables();
  });
  Run();
}

const std::string kUnset = "P надо иницализировать раньше!  ";
const std::string kNil = "Нельзя присв. значение nil-указателю";

INSTANTIATE_TEST_SUITE_P(
    Table, PointersRefusals,
    testing::Values(RefusalCase{"UnsetReadln", false, kReadPointee, kUnset},
                    RefusalCase{"UnsetFromX", false, kPointeeFromX, kUnset},
                    RefusalCase{"UnsetFromY", false, kPointeeFromY, kUnset},
                    RefusalCase{"NilReadln", true, kReadPointee, kNil},
                    RefusalCase{"NilFromX", true, kPointeeFromX, kNil},
                    RefusalCase{"NilFromY", true, kPointeeFromY, kNil}),
    testnames::ByCaseName<RefusalCase>);

TEST_F(PointersScenario, ReadingThroughPIsSeenInTheVariableAndBack) {
  Start();
  Choose(kPAtX);
  Readln(kReadPointee, "5");
  Check([] {
    EXPECT_TRUE(Pointers.PSet);
    EXPECT_EQ(Pointers.vars.X, 5);
    EXPECT_EQ(Value(kRowP), " X");
    EXPECT_EQ(Value(kRowX), Int7(5));
    EXPECT_EQ(Value(kRowPointee), Int7(5));
  });
  Readln(kReadX, "7");
  Check([] { EXPECT_EQ(Value(kRowPointee), Int7(7)); });
  Choose(kPAtY);
  Readln(kReadY, "-9");
  Choose(kWritePointee);
  Check([] {
    EXPECT_EQ(Value(kRowP), " Y");
    EXPECT_EQ(Value(kRowPointee), Int7(-9));
    // Each statement takes one I/O row and each typed value another. P := @X, two Readln with
    // values, P := @Y and a third Readln with its value fill rows 1 to 8.
    EXPECT_EQ(IORow(9), "Writeln(P^);") << probe::ScreenText();
    EXPECT_EQ(IORow(10), "-9");
    ExpectRowsShowTheVariables();
  });
  Run();
}

struct ThroughCase {
  const char* name;
  int setP;  // kPAtX or kPAtY
  int item;
  int x, y;  // after the statement, from X = 42 and Y = -3
};
std::string CaseName(const ThroughCase& c) { return c.name; }
void PrintTo(const ThroughCase& c, std::ostream* os) { *os << c.name; }

class PointersThrough : public PointersScenario,
                public testing::WithParamInterface<ThroughCase> {};

TEST_P(PointersThrough, StatementsThroughPActOnTheDesignatedVariable) {
  const ThroughCase& c = GetParam();
  Start();
  // Known values replace the random contents, so the table can state exact results.
  Readln(kReadX, "42");
  Readln(kReadY, "-3");
  Choose(c.setP);
  Choose(c.item);
  Check([c] {
    EXPECT_EQ(Pointers.vars.X, c.x);
    EXPECT_EQ(Pointers.vars.Y, c.y);
    ExpectRowsShowTheVariables();
  });
  Run();
}

// In YGetsX P points at Y, so P^ := X makes Y 42. In XReadsY X := P^ makes X -3. The cases named
// Itself copy a variable onto itself and must leave 42 and -3.
INSTANTIATE_TEST_SUITE_P(
    Table, PointersThrough,
    testing::Values(ThroughCase{"YGetsX", kPAtY, kPointeeFromX, 42, 42},
                    ThroughCase{"XGetsY", kPAtX, kPointeeFromY, -3, -3},
                    ThroughCase{"XOntoItself", kPAtX, kPointeeFromX, 42, -3},
                    ThroughCase{"YOntoItself", kPAtY, kPointeeFromY, 42, -3},
                    ThroughCase{"XReadsY", kPAtY, kXFromPointee, -3, -3},
                    ThroughCase{"YReadsX", kPAtX, kYFromPointee, 42, 42},
                    ThroughCase{"XReadsItself", kPAtX, kXFromPointee, 42, -3}),
    testnames::ByCaseName<ThroughCase>);

// Unlike assignments through P, reads through an unset or nil P are not refused: they deliver
// atStartAddress or atNil, the same numbers the P^ row shows.
TEST_F(PointersScenario, UncheckedReadsTakeWhatTheDataWindowShowsForPAt) {
  Start();
  static std::int16_t shown = 0;
  Check([] { shown = Pointers.atStartAddress; });
  Choose(kXFromPointee);
  Choose(kWritePointee);
  Choose(kWriteX);
  Check([] {
    EXPECT_EQ(Pointers.vars.X, shown);
    EXPECT_EQ(Value(kRowX), Int7(shown));
    // X := P^ prints nothing and takes row 1, so the outputs of Writeln(P^) and Writeln(X) fall on
    // rows 3 and 5.
    EXPECT_EQ(IORow(3), std::to_string(shown)) << probe::ScreenText();
    EXPECT_EQ(IORow(5), std::to_string(shown));
  });
  Choose(kPNil);
  Choose(kYFromPointee);
  Choose(kWriteY);
  Check([] {
    EXPECT_EQ(Pointers.vars.P, 0u);
    EXPECT_EQ(Value(kRowP), "    nil");
    EXPECT_EQ(&Designated(), &Pointers.atNil);
    EXPECT_EQ(Pointers.vars.Y, Pointers.atNil);
    EXPECT_EQ(IORow(9), std::to_string(Pointers.atNil)) << probe::ScreenText();
    ExpectRowsShowTheVariables();
  });
  Run();
}

TEST_F(PointersScenario, LongLayoutShowsTheAddressesPHoldsAndDesignates) {
  EnableHexBin();
  Start();
  Check([] {
    // An Integer takes two bytes, so X, Y and P lie at offsets 0, 2 and 4. The address cell of P^
    // is the value of P, and follows it at each assignment below.
    EXPECT_EQ(AddressCell(kRowX), " DSEG:$0000");
    EXPECT_EQ(AddressCell(kRowY), " DSEG:$0002");
    EXPECT_EQ(AddressCell(kRowP), " DSEG:$0004");
    EXPECT_EQ(AddressCell(kRowPointee), Address(Pointers.vars.P));
  });
  Choose(kPAtX);
  Check([] {
    EXPECT_EQ(TrimmedRight(RowText(kRowP, 37, 79)), "   DSEG:$0000 X");
    EXPECT_EQ(AddressCell(kRowPointee), " DSEG:$0000");
  });
  Choose(kPAtY);
  Check([] {
    EXPECT_EQ(TrimmedRight(RowText(kRowP, 37, 79)), "   DSEG:$0002 Y");
    EXPECT_EQ(AddressCell(kRowPointee), " DSEG:$0002");
  });
  Choose(kPNil);
  Check([] {
    EXPECT_EQ(TrimmedRight(RowText(kRowP, 37, 79)), "    nil");
    EXPECT_EQ(AddressCell(kRowPointee), "$0000:$0000");
  });
  Run();
}

TEST_F(PointersScenario, RestartGivesANewRandomPointerThatIsNotSet) {
  Start();
  // P is set first, so that the checks after the restart can tell a reset pointer from one left at
  // X.
  Choose(kPAtX);
  Press({kScanAltR});
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText(); });
  Type(' ');
  Check([] {
    EXPECT_FALSE(Pointers.PSet);
    EXPECT_NE(Pointers.vars.P, FarAddressOf(&Pointers.vars.X));
    EXPECT_EQ(Value(kRowP), "  " + Address(Pointers.vars.P));
    EXPECT_EQ(IORow(1), "");
    ExpectRowsShowTheVariables();
  });
  // The refusal must come back too: before the restart this statement would have been carried out,
  // as P pointed at X.
  Choose(kPointeeFromX);
  Check([] { EXPECT_TRUE(OnScreen(kUnset)); });
  Esc();
  Run();
}

}  // namespace
}  // namespace shelltest
