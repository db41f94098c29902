// The linked lists lesson from end to end: the list drawn in the left
// window, inserting after P, deleting the node P points to, moving P, every
// refusal with its message, the memory the nodes take and give back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/vartable.h"
#include "lessons/topics/linkedlist.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::RowText;
using Cells = std::array<std::uint8_t, console::kScreenBytes>;

// The values of the list from Header along the links.
std::vector<int> ListValues() {
  std::vector<int> values;
  for (FarAddress node = LinkedList.Header; node != 0 && values.size() <= 8;
       node = NodeLink(node))
    values.push_back(NodeValue(node));
  return values;
}

int LiveCells() {
  int n = 0;
  for (const ListNodeCell& cell : LinkedList.cells) n += cell.block ? 1 : 0;
  return n;
}

// The left window's interior starts at screen column 2, row 2: window cell
// (x, y) is screen cell (x + 1, y + 1). Node k (from 0) stands on window
// row 2k + 4, the arrow above it on row 2k + 3.
int NodeRow(int k) { return 2 * k + 5; }

// The column of values as the screen shows it, down to "nil".
std::vector<std::string> DrawnValues() {
  std::vector<std::string> values;
  for (int k = 0; k <= kMaxListNodes; ++k) {
    if (RowText(NodeRow(k) - 1, 10, 10) != "↓") break;
    std::string v = RowText(NodeRow(k), 10, 12);
    v.erase(v.find_last_not_of(' ') + 1);
    values.push_back(v);
    if (v == "nil") break;
  }
  return values;
}

// The rows where "P →" stands.
std::vector<int> PArrowRows() {
  std::vector<int> rows;
  for (int r = 2; r <= 20; ++r)
    if (RowText(r, 6, 8) == "P →") rows.push_back(r);
  return rows;
}

bool PDrawnAtNil() {
  return RowText(3, 19, 19) == "P" && RowText(4, 19, 19) == "↓" && RowText(5, 19, 21) == "nil";
}

class LinkedListScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  void TearDown() override {
    ResetLinkedListState();
    ShellScenario::TearDown();
  }
  // From the start window to the lesson's start prompt; P is made garbage
  // that is no node (or nil, when nilP) before the list is first drawn.
  void ToLesson(bool nilP = false) {
    OpenLesson(27);  // Связ. списки
    Check([nilP] {
      LinkedList.vars.P = nilP ? 0 : MakeFarAddress(0x1234, 0x5678);
      LinkedList.PValid = nilP;
    });
    Type(' ');
  }
  void Insert(int value) {
    Choose(1);
    Type(std::to_string(value));
    Enter();
    Choose(2);
  }
  // A refused statement: the message is shown, Esc closes it, the list
  // stays as it was.
  void Refused(int item, const std::string& message) {
    Check([this] { before = ListValues(); });
    Choose(item);
    Check([this, message, item] {
      EXPECT_TRUE(OnScreen(message)) << "item " << item << "\n" << probe::ScreenText();
      EXPECT_EQ(ListValues(), before) << "item " << item;
    });
    Esc();
  }
  std::vector<int> before;
};

TEST_F(LinkedListScenario, EmptyListIsDrawnAndPIsGarbageUntilPToHeader) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 27);
    const WindowDesc& left = Window(kLeftWindow);
    EXPECT_EQ(RowText(2, 3, 7), "Спис:");
    EXPECT_EQ(AttrAt(3, 2), left.colours[kInverse]);
    EXPECT_EQ(RowText(3, 10, 15), "Начало");
    EXPECT_EQ(AttrAt(10, 3), left.colours[kLow]);
    EXPECT_EQ(DrawnValues(), std::vector<std::string>{"nil"});
    EXPECT_EQ(AttrAt(10, 5), left.colours[kHigh]);
    // A garbage P is drawn nowhere.
    EXPECT_TRUE(PArrowRows().empty());
    EXPECT_FALSE(PDrawnAtNil());
  });
  Refused(2, "P не инициализирован.");
  Refused(3, "P не инициализирован.");
  Refused(5, "P не инициализирован.");
  Choose(4);  // P := Header: P is nil, drawn beside the list
  Check([] {
    EXPECT_TRUE(LinkedList.PValid);
    EXPECT_TRUE(PDrawnAtNil()) << probe::ScreenText();
    EXPECT_EQ(AttrAt(19, 3), Window(kLeftWindow).colours[kLow]);
  });
  Insert(255);
  Check([] {
    EXPECT_EQ(ListValues(), std::vector<int>{255});
    EXPECT_EQ(LinkedList.Header, FarAddress{LinkedList.vars.P});
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"255", "nil"}));
    EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(0)});
    EXPECT_EQ(AttrAt(6, NodeRow(0)), Window(kLeftWindow).colours[kLow]);
    EXPECT_FALSE(PDrawnAtNil());
    EXPECT_NE(RowText(23).find(" 255 "), std::string::npos) << RowText(23);
  });
  Run();
}

TEST_F(LinkedListScenario, EveryNodeGoesRightAfterP) {
  ToLesson();
  Choose(4);
  Insert(1);
  Insert(2);
  Insert(3);
  Check([] {
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(LinkedList.NodeCount, 3);
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"1", "3", "2", "nil"}));
    EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(0)});
  });
  Choose(5);  // P on the second node: the next one goes between 3 and 2
  Insert(4);
  Check([] {
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(1)});
  });
  Run();
}

TEST_F(LinkedListScenario, DeletingLeavesPUninitialised) {
  ToLesson();
  Choose(4);
  Insert(1);
  Insert(2);
  Insert(3);  // 1, 3, 2
  Choose(5);  // P on 3
  std::size_t used = 0;
  Check([&used] { used = Heap.used; });
  Choose(3);  // the middle node
  Check([&used] {
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 2}));
    EXPECT_EQ(LinkedList.NodeCount, 2);
    EXPECT_EQ(LiveCells(), 2);
    EXPECT_EQ(Heap.used, used - kListNodeSize);
    EXPECT_FALSE(LinkedList.PValid);
    EXPECT_TRUE(PArrowRows().empty());
    EXPECT_FALSE(PDrawnAtNil());
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"1", "2", "nil"}));
  });
  Refused(5, "P не инициализирован.");
  Refused(3, "P не инициализирован.");
  Refused(2, "P не инициализирован.");
  Choose(4);
  Choose(3);  // the head: the next node becomes the head
  Check([] {
    EXPECT_EQ(ListValues(), std::vector<int>{2});
    EXPECT_TRUE(PArrowRows().empty());
  });
  Choose(4);
  Choose(3);  // the last node: the list is empty again
  Check([] {
    EXPECT_EQ(LinkedList.Header, 0u);
    EXPECT_EQ(LiveCells(), 0);
    EXPECT_EQ(DrawnValues(), std::vector<std::string>{"nil"});
    EXPECT_FALSE(PDrawnAtNil());  // P still holds the freed node's address
  });
  Run();
}

TEST_F(LinkedListScenario, PRunsOffTheEndToNil) {
  ToLesson();
  Choose(4);
  Insert(5);
  Insert(6);  // 5, 6
  Choose(5);
  Choose(5);  // past the last node
  Check([] {
    EXPECT_EQ(FarAddress{LinkedList.vars.P}, 0u);
    EXPECT_TRUE(PArrowRows().empty());
    EXPECT_TRUE(PDrawnAtNil()) << probe::ScreenText();
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"5", "6", "nil"}));
  });
  Refused(5, "P это nil-указатель");
  Refused(3, "P это nil-указатель");
  Refused(2, "P не указывает на связанный список.  ");
  Choose(4);
  Check([] { EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(0)}); });
  Run();
}

TEST_F(LinkedListScenario, EighthNodeIsRefusedAndTheListEndsOnRow18) {
  ToLesson();
  Choose(4);
  for (int v = 1; v <= 7; ++v) Insert(v * 10);
  Check([] {
    EXPECT_EQ(ListValues(), (std::vector<int>{10, 70, 60, 50, 40, 30, 20}));
    EXPECT_EQ(RowText(19, 10, 12), "nil");  // window row 18
  });
  Refused(2, "Связанный список  полон.");
  Run();
}

// "P := Header;" with P already at the head changes nothing and draws
// nothing: a mark put into the left window stays.
TEST_F(LinkedListScenario, PToHeaderAtTheHeadDoesNothing) {
  const auto markStays = [this](int item) {
    Check([] { console::CellAddress(30, 18)[0] = '#'; });
    Choose(item);
    Check([] { EXPECT_EQ(probe::CharAt(30, 18), '#'); });
  };
  ToLesson(true);  // garbage that happens to be nil
  markStays(4);
  Check([] { EXPECT_TRUE(LinkedList.PValid); });
  Insert(9);
  markStays(4);
  Check([] { EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(0)}); });
  Run();
}

TEST_F(LinkedListScenario, LeavingOrRestartingFreesEveryNode) {
  ToLesson();
  Choose(4);
  for (int v = 1; v <= 3; ++v) Insert(v);
  Press({kScanAltR});
  Check([] {
    EXPECT_EQ(LiveCells(), 0);
    EXPECT_TRUE(OnScreen("рестарт"));
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(LinkedList.Header, 0u);
    EXPECT_EQ(LinkedList.NodeCount, 0);
    EXPECT_EQ(LinkedList.PValid, LinkedList.vars.P == 0);
    EXPECT_EQ(DrawnValues(), std::vector<std::string>{"nil"});
  });
  Choose(4);
  Insert(4);
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(LiveCells(), 0);
  });
  Run();
}


// --- step back when the nodes put back lie elsewhere ---------------------

// The far address of the node cell holding a value (0: none).
FarAddress AddressOfValue(int value) {
  for (const ListNodeCell& cell : LinkedList.cells)
    if (cell.block && cell.block.data()[0] == value) return cell.address;
  return 0;
}

// A block of a node's size, made while every node is alive, so that it lies
// where no node of the list lay; placed, the next node block taken is this.
std::unique_ptr<std::uint8_t[]> Elsewhere() { return std::make_unique<std::uint8_t[]>(kListNodeSize); }
void PlaceNextNode(std::unique_ptr<std::uint8_t[]>& block) {
  Heap.placed = std::move(block);
  Heap.placedSize = kListNodeSize;
}

class LinkedListStepBack : public LinkedListScenario {
 protected:
  void Backspace() { Type(8); }
  // 1, 3, 2 with P on the head.
  void BuildOneThreeTwo() {
    ToLesson();
    Choose(4);
    Insert(1);
    Insert(2);
    Insert(3);
  }
  std::unique_ptr<std::uint8_t[]> spare;
  FarAddress spareAddress = 0;
};

// A deleted node put back at another address: every link to it (the node
// before it, P) follows it there, so that the list walks, draws and deletes
// as it did before the step.
TEST_F(LinkedListStepBack, NodePutBackElsewhereKeepsTheListItsLinksAndP) {
  BuildOneThreeTwo();
  Choose(5);  // P on 3
  FarAddress before = 0;
  Cells shown{};
  Press({kScanHome, kScanDown, kScanDown});
  Check([&] {
    spare = Elsewhere();
    spareAddress = FarAddressOf(spare.get());
    before = AddressOfValue(3);
    shown = console::Console.cells;
  });
  Enter();  // DeleteNode(P): 1, 2
  Check([&] { PlaceNextNode(spare); });
  Backspace();
  Check([&] {
    const FarAddress now = AddressOfValue(3);
    ASSERT_NE(now, before) << "the node put back lies where it lay: nothing to show";
    EXPECT_EQ(now, spareAddress);
    EXPECT_TRUE(console::Console.cells == shown) << "the screen before the delete";
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(NodeLink(LinkedList.Header), now) << "the head links to the node's new place";
    EXPECT_EQ(FarAddress{LinkedList.vars.P}, now) << "P follows the node";
    EXPECT_TRUE(LinkedList.PValid);
    EXPECT_NE(RowText(23).find(" 3 "), std::string::npos) << "X in the data window: " << RowText(23);
  });
  Choose(5);  // P := P^.Next: from 3 on to 2
  Check([] {
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"1", "3", "2", "nil"}));
    EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(2)});
  });
  Choose(4);
  Choose(5);
  Choose(3);  // 3 deleted again, from its new place
  Check([] {
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 2}));
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"1", "2", "nil"}));
    EXPECT_EQ(LiveCells(), 2);
  });
  Run();
}

// P that points at no node (here: memory of its own, as garbage would) stays
// pointing at no node when a node put back lands at that very address: P :=
// Header then moves P to the head, and an insert goes after it.
TEST_F(LinkedListStepBack, NodePutBackWherePPointedAtNoNodeLeavesPPointingAtNone) {
  BuildOneThreeTwo();
  Choose(5);
  Choose(3);  // 1, 2; P no longer valid
  Check([&] {
    spare = Elsewhere();
    spareAddress = FarAddressOf(spare.get());
    LinkedList.vars.P = spareAddress;  // P points at memory that is no node
  });
  Cells atStart{};
  Press({kScanHome, kScanDown, kScanDown, kScanDown});
  Check([&] { atStart = console::Console.cells; });
  Enter();  // P := Header
  Choose(3);  // DeleteNode(P): the head goes
  Check([&] { PlaceNextNode(spare); });
  Backspace();  // the head back, at the address P held before
  Check([&] { EXPECT_EQ(AddressOfValue(1), spareAddress) << "the node lies where P pointed"; });
  Backspace();  // P pointing at no node again
  Check([&] {
    EXPECT_TRUE(console::Console.cells == atStart);
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(LinkedList.PValid);
    EXPECT_NE(FarAddress{LinkedList.vars.P}, LinkedList.Header) << "P points at no node, the head neither";
    EXPECT_NE(FarAddress{LinkedList.vars.P}, AddressOfValue(2));
  });
  Choose(4);  // P := Header
  Check([] {
    EXPECT_TRUE(LinkedList.PValid);
    EXPECT_EQ(PArrowRows(), std::vector<int>{NodeRow(0)});
  });
  Insert(9);
  Check([] {
    EXPECT_EQ(ListValues(), (std::vector<int>{1, 9, 2}));
    EXPECT_EQ(DrawnValues(), (std::vector<std::string>{"1", "9", "2", "nil"}));
  });
  Run();
}

}  // namespace
}  // namespace shelltest
