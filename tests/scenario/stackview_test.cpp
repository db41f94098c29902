// The stack view on the headless host: the rows after StackInit, where a
// pushed word's bytes and label go, the marker, the full and the empty stack
// in the error box, the view following the stack pointer down and back up,
// the popped word left in memory, and the normalised heap address text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lesson/stackview.h"
#include "lesson_parts_fixture.h"
#include "screen/textutil.h"
#include "support/case_names.h"

namespace {

using namespace lessontest;

constexpr ColorSet kLeftSet = {0x61, 0x62, 0x63, 0x64, 0x65, 0x66};

class StackViewTest : public LessonPartsScenario {
 protected:
  void SetUp() override {
    LessonPartsScenario::SetUp();
    ColourSet(kLeftColours) = kLeftSet;
    ApplyColours();
    // The left window of the stacks lesson: columns 1..34, rows 1..15.
    WindowDesc& left = Window(kLeftWindow);
    left.x1 = 1;
    left.y1 = 1;
    left.x2 = 34;
    left.y2 = 15;
  }
  void TearDown() override {
    ResetStackViewState();
    LessonPartsScenario::TearDown();
  }

  // Window row r of the left window, window columns from..to.
  static std::string Row(int r, int from = 1, int to = 32) {
    return probe::RowText(Window(kLeftWindow).y1 + r, from + 1, to + 1);
  }
  static std::uint8_t Attr(int column, int r) {
    return probe::AttrAt(column + 1, Window(kLeftWindow).y1 + r);
  }
  // The row an address should be on, from the view base.
  static int RowOf(std::uint16_t address) { return StackView.viewBase - address + 2; }
  static std::uint8_t Byte(std::uint16_t address) {
    return StackView.cells[address - kStackLowest].value;
  }
  // What a row shows of a cell: label, address, hex value, character.
  static std::string CellText(std::uint16_t address, const std::string& label,
                              bool marker = false) {
    const std::string head = marker ? "StkPtr →" : PadRight(label, 6) + "  ";
    const char c = static_cast<char>(Byte(address));
    return " " + head + " SSEG:$" + HexWord(address) + ": $" + HexByte(Byte(address)) + " '" +
           cp866::ToUtf8(std::string(1, c)) + "'";
  }
  // A call that shows the error box: the check runs while it waits.
  void ExpectError(const std::string& utf8, const std::function<void()>& call) {
    bool shown = false;
    host.AddCheck([&] {
      shown = true;
      EXPECT_NE(probe::ScreenText().find(utf8), std::string::npos) << probe::ScreenText();
    });
    host.AddChar(kKeyEsc);
    call();
    EXPECT_TRUE(shown);
  }
};

TEST_F(StackViewTest, InitShowsTwelveGarbageRowsFromTheTopWithTheMarkerAtFFFE) {
  StackInit(12, true);
  EXPECT_EQ(StackView.stackPointer, 0xFFFE);
  EXPECT_EQ(StackView.viewBase, 0xFFFF);
  EXPECT_EQ(Row(1, 1, 7), " Стек: ");
  EXPECT_EQ(Attr(2, 1), kLeftSet[kInverse]);
  for (int i = 0; i < 12; ++i) {
    const auto a = static_cast<std::uint16_t>(0xFFFF - i);
    EXPECT_EQ(Row(i + 2, 1, 29), CellText(a, "", a == 0xFFFE)) << "row " << i + 2;
    EXPECT_EQ(Attr(11, i + 2), kLeftSet[kNormal]);
    EXPECT_EQ(Attr(23, i + 2), kLeftSet[kHigh]);
  }
  EXPECT_EQ(Attr(2, 3), kLeftSet[kLow]);  // the marker
  EXPECT_EQ(Row(14), std::string(32, ' '));
  // Without the character column the row ends after the hex value.
  StackInit(12, false);
  EXPECT_EQ(Row(2, 22, 29), " $" + HexByte(Byte(0xFFFF)) + "    ");
}

TEST_F(StackViewTest, PushStoresTheWordLittleEndianWithItsLabelOnTheHighByte) {
  StackInit(12, true);
  StackPush(0x1234, "Return+");  // the label is cut to 6
  EXPECT_EQ(StackView.stackPointer, 0xFFFC);
  EXPECT_EQ(Byte(0xFFFD), 0x12);
  EXPECT_EQ(Byte(0xFFFC), 0x34);
  EXPECT_EQ(Row(RowOf(0xFFFD), 1, 29), CellText(0xFFFD, "Return"));
  EXPECT_EQ(Row(RowOf(0xFFFC), 1, 29), CellText(0xFFFC, "", true));
  // The old marker row is erased in the normal colour.
  EXPECT_EQ(Row(RowOf(0xFFFE), 2, 9), std::string(8, ' '));
  EXPECT_EQ(Attr(2, RowOf(0xFFFE)), kLeftSet[kNormal]);

  std::uint16_t value = 0;
  ASSERT_TRUE(StackPop(value));
  EXPECT_EQ(value, 0x1234);
  EXPECT_EQ(StackView.stackPointer, 0xFFFE);
  EXPECT_TRUE(StackView.cells[0xFD].label.empty());
  // The popped word stays in memory; its row still shows the old label.
  EXPECT_EQ(Byte(0xFFFC), 0x34);
  EXPECT_EQ(Row(RowOf(0xFFFE), 2, 9), "StkPtr →");
}

TEST_F(StackViewTest, FullAndEmptyStacksAreRefusedAndChangeNothing) {
  StackInit(12, false);
  std::uint16_t value = 77;
  ExpectError("Стек сейчас пустой.", [&] { EXPECT_FALSE(StackPop(value)); });
  EXPECT_EQ(value, 77);
  EXPECT_EQ(StackView.stackPointer, 0xFFFE);

  for (int i = 1; i <= 127; ++i) StackPush(static_cast<std::uint16_t>(i), "N");
  EXPECT_EQ(StackView.stackPointer, 0xFF00);
  const StackViewState before = StackView;
  ExpectError("Стек заполнен.", [&] { StackPush(0xAAAA, "Full"); });
  EXPECT_EQ(StackView.stackPointer, before.stackPointer);
  EXPECT_EQ(StackView.viewBase, before.viewBase);
  for (int a = 0; a < kStackCells; ++a) {
    EXPECT_EQ(StackView.cells[a].value, before.cells[a].value);
    EXPECT_EQ(StackView.cells[a].label, before.cells[a].label);
  }
  // Everything comes back in the reverse order.
  for (int i = 127; i >= 1; --i) {
    ASSERT_TRUE(StackPop(value));
    EXPECT_EQ(value, i);
  }
  EXPECT_EQ(StackView.viewBase, 0xFFFF);
}

struct ScrollCase {
  int pushes;
  std::uint16_t viewBase;
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.pushes << " pushes"; }
std::string CaseName(const ScrollCase& c) { return std::to_string(c.pushes) + "Pushes"; }

class StackViewScroll : public StackViewTest, public testing::WithParamInterface<ScrollCase> {};

// Below $FFFE twelve rows hold five words; from the sixth on the view moves
// down by one word per push, so the top word sits on the last row.
TEST_P(StackViewScroll, TheViewFollowsTheStackPointerAndComesBack) {
  const ScrollCase& c = GetParam();
  StackInit(12, true);
  for (int i = 0; i < c.pushes; ++i) StackPush(static_cast<std::uint16_t>(0x4100 + i), "W");
  EXPECT_EQ(StackView.viewBase, c.viewBase);
  const int markerRow = RowOf(StackView.stackPointer);
  EXPECT_GE(markerRow, 2);
  EXPECT_LE(markerRow, 13);
  EXPECT_EQ(Row(markerRow, 2, 9), "StkPtr →");
  // The whole view was drawn from memory, labels included.
  for (int r = 2; r <= 13; ++r) {
    const auto a = static_cast<std::uint16_t>(StackView.viewBase - r + 2);
    const std::string& label = StackView.cells[a - kStackLowest].label;
    EXPECT_EQ(Row(r, 10, 29), CellText(a, label).substr(9)) << "row " << r;
    if (a != StackView.stackPointer) {
      EXPECT_EQ(Row(r, 2, 7), PadRight(label, 6)) << "row " << r;
    }
  }
  std::uint16_t value = 0;
  for (int i = 0; i < c.pushes; ++i) ASSERT_TRUE(StackPop(value));
  EXPECT_EQ(StackView.viewBase, 0xFFFF);
  EXPECT_EQ(Row(3, 2, 9), "StkPtr →");
}

INSTANTIATE_TEST_SUITE_P(StackView, StackViewScroll,
                         testing::Values(ScrollCase{5, 0xFFFF}, ScrollCase{6, 0xFFFD},
                                         ScrollCase{7, 0xFFFB}, ScrollCase{10, 0xFFF5},
                                         ScrollCase{127, 0xFF0B}),
                         testnames::ByCaseName<ScrollCase>);

TEST(StackViewFormatSegOfs, NormalisesTheOffsetToSixteenBytes) {
  struct Case {
    std::uint16_t segment, offset;
    const char* text;
  };
  const Case cases[] = {
      {0x1000, 0x0123, "$1012:$0003"}, {0x1234, 0x000F, "$1234:$000F"},
      {0x1234, 0x0010, "$1235:$0000"}, {0x2000, 0xFFFF, "$2FFF:$000F"},
      {0xFFFF, 0x0020, "$0001:$0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatSegOfs(MakeFarAddress(c.segment, c.offset)), c.text)
        << std::hex << c.segment << ":" << c.offset;
}

}  // namespace
