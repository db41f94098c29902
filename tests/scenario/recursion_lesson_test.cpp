// The recursion lesson from end to end: the path through the listing for
// each kind of input (a recursion of several activations, one activation
// when Start >= Finish), the output in the I/O window, the frames on the
// stack view, BP and X in the data window with X's stack address while R
// runs and its meaningless address before and after, and the restart.
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/listing.h"
#include "lesson/msgbox.h"
#include "lesson/stackview.h"
#include "lesson/vartable.h"
#include "lessons/topics/recursion.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

// The path of the example: the main program up to the call, the activations
// of R, the main program's end.
void AddActivation(std::vector<int>& path, int x, int finish) {
  path.insert(path.end(), {1, 2, 3, 4});
  if (x < finish) {
    path.push_back(5);
    AddActivation(path, x + 1, finish);
  }
  path.insert(path.end(), {6, 7});
}
std::vector<int> PathOf(int start, int finish) {
  std::vector<int> path = {9, 10, 11, 12};
  AddActivation(path, start, finish);
  path.push_back(13);
  return path;
}

// Four variables: the data window from row 17, slot s on row 19 + s; in the
// long layout X's address cell is in columns 23..33.
std::string AddressCell(int slot) { return RowText(19 + slot, 23, 33); }
std::string ValueCell(int slot) { return TrimLeft(TrimRight(RowText(19 + slot, 22, 79))); }

FarAddress NowhereAddress() {
  FarAddress a = 0;
  std::memcpy(&a, Recursion.NowhereAddress, sizeof a);
  return a;
}

std::uint16_t StackWord(std::uint16_t address) {
  const auto& c = StackView.cells;
  return static_cast<std::uint16_t>(c[address + 1 - kStackLowest].value << 8 |
                                    c[address - kStackLowest].value);
}
const std::string& StackLabel(std::uint16_t address) {
  return StackView.cells[address + 1 - kStackLowest].label;
}

bool Covers(const WindowDesc& w, int row, int column) {
  return w.state == 1 && row >= w.y1 && row <= w.y2 && column >= w.x1 && column <= w.x2;
}
bool UnderPrompt(int row, int column) {
  return Covers(Window(kMessageWindow), row, column) || Covers(MsgBox.spareBox, row, column);
}

class RecursionScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // A call redisplays two rows: two blinks of a second.
    keyGapMs = 3000;
  }
  // From the main menu to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(24);  // Рекурсия
  }
  // Steps through the whole path, checking the highlighted line before each
  // key and collecting what lines 3 and 6 write; `at` runs a check before
  // step i as well.
  void RunThrough(int start, int finish, std::vector<std::string>& output,
                  std::function<void(std::size_t)> at = nullptr) {
    const std::vector<int> path = PathOf(start, finish);
    for (std::size_t i = 0; i < path.size(); ++i) {
      const int line = path[i];
      const int before = i > 0 ? path[i - 1] : 0;
      Check([line, before, i, at, &output] {
        EXPECT_EQ(Listing.highlighted, line) << "step " << i;
        if (before == 3 || before == 6) {
          // The value written is the I/O window's last line, unless the
          // prompt box of this step lies over it.
          const WindowDesc& io = Window(kIOWindow);
          const int row = io.y1 + io.cursorY - 1;
          const std::string x = std::to_string(RecursionX.X);
          output.push_back(x);
          if (!UnderPrompt(row, io.x1 + 1)) {
            EXPECT_EQ(TrimRight(RowText(row, io.x1 + 1, io.x2 - 1)), x) << "step " << i;
          }
        }
        if (at) at(i);
      });
      Type(' ');
      if (line == 10) { Type(std::to_string(start)); Enter(); }
      if (line == 11) { Type(std::to_string(finish)); Enter(); }
    }
  }
};

struct RunCase {
  int start, finish;
  std::vector<std::string> output;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.start << ".." << c.finish; }
std::string CaseName(const RunCase& c) {
  return "From" + std::to_string(c.start) + "To" + std::to_string(c.finish);
}

class Runs : public RecursionScenario, public testing::WithParamInterface<RunCase> {};

TEST_P(Runs, FollowTheActivationsAndWriteEachValueTwice) {
  const RunCase& c = GetParam();
  ToLesson();
  Type(' ');
  std::vector<std::string> output;
  RunThrough(c.start, c.finish, output);
  Check([&] {
    // Back at the start prompt: the run ended, and line 5 was never run
    // when Start >= Finish.
    EXPECT_NE(probe::ScreenText().find("рестарт"), std::string::npos);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(StackView.stackPointer, 0xFFFE);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Recursion, Runs,
    testing::Values(RunCase{5, 3, {"5", "5"}}, RunCase{2, 2, {"2", "2"}},
                    RunCase{0, 2, {"0", "1", "2", "2", "1", "0"}},
                    RunCase{19, 20, {"19", "20", "20", "19"}}),
    testnames::ByCaseName<RunCase>);

TEST_F(RecursionScenario, FramesOnTheStackAndXAtItsStackAddress) {
  SwitchHexBinOn();
  ToLesson();
  Type(' ');
  std::uint16_t garbageBP = 0;
  std::vector<std::string> output;
  // Start = 1, Finish = 2: steps 0..3 the main program, 4..8 the outer R up
  // to its call, 9..12 the inner R's first lines, 13..14 its end, 15..16
  // the outer end, 17 the program's end.
  RunThrough(1, 2, output, [&garbageBP](std::size_t i) {
    const std::string nowhere = FormatFarAddress(NowhereAddress());
    if (i == 0) {
      garbageBP = Recursion.BP;
      EXPECT_EQ(RowText(20, 2, 20), " Start  │ Word     ");
      EXPECT_EQ(AddressCell(1), " DSEG:$0000");
      EXPECT_EQ(AddressCell(2), " DSEG:$0002");
      EXPECT_EQ(AddressCell(4), " DSEG:$0004");
      EXPECT_EQ(AddressCell(3), nowhere);
      EXPECT_EQ(RowText(2, 2, 8), " Стек: ");
    }
    if (i == 4) {  // after R(Start): the outer frame
      EXPECT_EQ(StackWord(0xFFFC), 1);
      EXPECT_EQ(StackLabel(0xFFFC), "X");
      EXPECT_EQ(StackWord(0xFFFA), 12);
      EXPECT_EQ(StackLabel(0xFFFA), "Return");
      EXPECT_EQ(StackWord(0xFFF8), garbageBP);
      EXPECT_EQ(StackLabel(0xFFF8), "BP");
      EXPECT_EQ(Recursion.BP, 0xFFF8);
      EXPECT_EQ(AddressCell(3), " SSEG:$FFFC");
      EXPECT_EQ(RowText(22, 37, 43), "      1");
    }
    if (i == 9) {  // after R(Succ(X)): the inner frame
      EXPECT_EQ(StackWord(0xFFF6), 2);
      EXPECT_EQ(StackWord(0xFFF4), 6);
      EXPECT_EQ(StackWord(0xFFF2), 0xFFF8);
      EXPECT_EQ(Recursion.BP, 0xFFF2);
      EXPECT_EQ(AddressCell(3), " SSEG:$FFF6");
      EXPECT_EQ(RowText(23, 37, 43), "  65522");
    }
    if (i == 15) {  // after the inner return
      EXPECT_EQ(Recursion.BP, 0xFFF8);
      EXPECT_EQ(RecursionX.X, 1);
      EXPECT_EQ(StackView.stackPointer, 0xFFF8);
      EXPECT_EQ(AddressCell(3), " SSEG:$FFFC");
      EXPECT_EQ(RowText(22, 37, 43), "      1");
    }
    if (i == 17) {  // after the outer return: X is nowhere again
      EXPECT_EQ(Recursion.BP, garbageBP);
      EXPECT_EQ(StackView.stackPointer, 0xFFFE);
      EXPECT_EQ(AddressCell(3), nowhere);
      EXPECT_EQ(RowText(22, 37, 43), WordToStr(RecursionX.Nowhere, 7));
    }
  });
  Run();
}

TEST_F(RecursionScenario, WithoutTheAddressColumnXsValueStaysVisible) {
  ToLesson();
  Type(' ');
  std::vector<std::string> output;
  RunThrough(3, 4, output, [](std::size_t i) {
    if (i == 4) {
      EXPECT_EQ(ValueCell(3), "3");
    } else if (i == 9) {
      EXPECT_EQ(ValueCell(3), "4");
    } else if (i == 15) {
      EXPECT_EQ(ValueCell(3), "3");
    }
  });
  Run();
}

TEST_F(RecursionScenario, AltRInTheDeepestActivationRestartsWithAFreshStack) {
  ToLesson();
  Type(' ');
  Type(' ');          // 9
  Type(' ');          // 10
  Type("0"); Enter();
  Type(' ');          // 11
  Type("3"); Enter();
  for (int i = 0; i < 1 + 5 * 3; ++i) Type(' ');  // 12, then three times 1..5
  Check([] {
    EXPECT_EQ(Listing.highlighted, 1);
    EXPECT_EQ(RecursionX.X, 3);
    EXPECT_EQ(StackView.stackPointer, 0xFFFE - 4 * 6);
  });
  Press({kScanAltR});
  Check([] { EXPECT_NE(probe::ScreenText().find("рестарт"), std::string::npos); });
  Type(' ');
  Check([] {
    EXPECT_EQ(Listing.highlighted, 9);
    EXPECT_EQ(StackView.stackPointer, 0xFFFE);
    EXPECT_EQ(RowText(4, 3, 10), "StkPtr →");
  });
  Press({kScanF10});
  Check([] { EXPECT_EQ(Shell.LessonNumber, 0); });
  Run();
}

}  // namespace
}  // namespace shelltest
