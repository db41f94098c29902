// The binary trees lesson from end to end: the picture of the tree in the
// left window, the letter input, adding along the path from the root with
// its pauses, searching, the three kinds of deletion, the messages, the
// memory the nodes take and give back, hot keys and the restart.
#include <cstddef>
#include <string>
#include <vector>

#include "lessons/topics/binarytree.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::CharAt;
using probe::RowText;

// The data window's row of C (one variable: the divider on row 20).
constexpr int kRowC = 23;

// A picture position: depth 1..5 and the window column of the node.
struct Spot {
  int depth, column;
  int ScreenColumn() const { return column + 1; }
  int ScreenRow() const { return 2 * depth + 1; }
};

std::uint8_t LeftAttr(ColorRole role) { return Window(kLeftWindow).colours[role]; }

// The letter shown at a position and its colour.
void ExpectNode(Spot s, char letter, ColorRole role = kHigh) {
  EXPECT_EQ(CharAt(s.ScreenColumn(), s.ScreenRow()), static_cast<std::uint8_t>(letter))
      << "depth " << s.depth << " column " << s.column;
  EXPECT_EQ(AttrAt(s.ScreenColumn(), s.ScreenRow()), LeftAttr(role))
      << "depth " << s.depth << " column " << s.column;
}

std::size_t NodeBytes(const TreeNode* node) {
  return node ? node->memory.size() + NodeBytes(node->left) + NodeBytes(node->right) : 0;
}

std::string CountCell() { return RowText(18, 16, 20); }

// The letters of the tree in order, each with its depth, checking every
// parent link on the way.
void Walk(const TreeNode* node, const TreeNode* parent, int depth, std::string& out) {
  if (!node) return;
  EXPECT_EQ(node->parent, parent) << node->letter;
  Walk(node->left, node, depth + 1, out);
  out += static_cast<char>(node->letter);
  out += std::to_string(depth);
  Walk(node->right, node, depth + 1, out);
}
std::string InOrder() {
  std::string out;
  Walk(BinaryTree.TreeRoot, nullptr, 1, out);
  return out;
}

class BinaryTreeScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window past the lesson's start prompt.
  void ToLesson() {
    OpenLesson(28);  // Дв.деревья
    Type(' ');
  }
  // The key after a statement's walk along the tree, typed late enough
  // that the pauses at five nodes do not throw it away.
  void AfterWalk(std::uint8_t key) {
    keyTime += 3000;
    Type(key);
  }
  void AddNode(char letter) {
    Choose(1);
    Type(static_cast<std::uint8_t>(letter));
    AfterWalk(' ');  // the "added" prompt
  }
  void AddNodes(const std::string& letters) {
    for (char c : letters) AddNode(c);
  }
  std::size_t heapBefore = 0;
};

TEST_F(BinaryTreeScenario, ScreenShowsTheEmptyTreePictureBesideTheMenu) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 28);
    // Items of 14 characters and no I/O window: the menu at the right edge,
    // the left window 61 columns wide inside.
    EXPECT_EQ(LessonMenu.window.x1, 63);
    EXPECT_EQ(LessonMenu.window.x2, 80);
    EXPECT_EQ(Window(kLeftWindow).x2, 63);
    EXPECT_EQ(Window(kIOWindow).x1, 0);
    EXPECT_EQ(RowText(3, 64, 79), " AddNode(C);    ");
    EXPECT_EQ(RowText(4, 64, 79), " SearchNode(C); ");
    EXPECT_EQ(RowText(5, 64, 79), " DeleteNode(C); ");
    EXPECT_EQ(RowText(kRowC, 2, 20), " C      │ Char     ");
    EXPECT_EQ(RowText(2, 3, 14), "Дв.  дерево:");
    EXPECT_EQ(AttrAt(3, 2), LeftAttr(kInverse));
    EXPECT_EQ(RowText(18, 3, 14), "Всего узлов:");
    EXPECT_EQ(AttrAt(3, 18), LeftAttr(kLow));
    EXPECT_EQ(CountCell(), "    0");
    EXPECT_EQ(AttrAt(20, 18), LeftAttr(kHigh));
    // The branch lines, halfway between the node positions.
    EXPECT_EQ(RowText(4, 24, 40), "/               \\");
    EXPECT_EQ(RowText(6, 12, 20), "/       \\");
    EXPECT_EQ(RowText(6, 44, 52), "/       \\");
    EXPECT_EQ(RowText(8, 6, 10), "/   \\");
    EXPECT_EQ(RowText(8, 54, 58), "/   \\");
    EXPECT_EQ(RowText(10, 3, 5), "/ \\");
    EXPECT_EQ(RowText(10, 59, 61), "/ \\");
    EXPECT_EQ(AttrAt(24, 4), LeftAttr(kNormal));
    EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
  });
  Run();
}

TEST_F(BinaryTreeScenario, SevenLettersFillThreeLevelsOfThePicture) {
  ToLesson();
  AddNodes("MFTCHP");
  Choose(1);
  Type('W');
  keyTime += 3000;
  // At the "added" prompt the new letter is still in inverse.
  Check([] {
    EXPECT_TRUE(OnScreen("'W' добавлено.  Любая кл. - продолжение  ."));
    ExpectNode({3, 55}, 'W', kInverse);
    EXPECT_EQ(BinaryTree.TreeCount, 7);
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(CountCell(), "    7");
    ExpectNode({1, 31}, 'M');
    ExpectNode({2, 15}, 'F');
    ExpectNode({2, 47}, 'T');
    ExpectNode({3, 7}, 'C');
    ExpectNode({3, 23}, 'H');
    ExpectNode({3, 39}, 'P');
    ExpectNode({3, 55}, 'W');
    EXPECT_EQ(InOrder(), "C3F2H3M1P3T2W3");
    EXPECT_EQ(NodeBytes(BinaryTree.TreeRoot), 7 * kTreeNodeSize);
  });
  Run();
}

TEST_F(BinaryTreeScenario, KeysTypedDuringTheWalkAreThrownAway) {
  ToLesson();
  AddNodes("MFH");
  Choose(1);
  Type('G');
  // One second of the row of C blinking, then half a second at each of M,
  // F and H: a key typed at the second node is gone before the prompt.
  keyTime -= 400;
  Type(' ');
  Check([] {
    EXPECT_TRUE(OnScreen("'G' добавлено.  Любая кл. - продолжение  ."));
    ExpectNode({4, 19}, 'G', kInverse);
    ExpectNode({3, 23}, 'H');
  });
  AfterWalk(' ');
  Check([] {
    ExpectNode({4, 19}, 'G');
    EXPECT_EQ(InOrder(), "F2G4H3M1");
  });
  Run();
}

TEST_F(BinaryTreeScenario, OnlyLatinLettersAreTakenAndSmallOnesBecomeCapitals) {
  ToLesson();
  Choose(1);
  Type('5');
  Type(kKeyEnter);
  Check([] {
    EXPECT_TRUE(OnScreen("Введите знач. буквы для C"));
    EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
  });
  Type('m');
  Check([] {
    EXPECT_FALSE(OnScreen("Введите знач. буквы для C"));
    EXPECT_EQ(BinaryTree.C, 'M');
    EXPECT_EQ(RowText(kRowC, 23, 25), "'M'");
  });
  AfterWalk(' ');
  Check([] { ExpectNode({1, 31}, 'M'); });
  Run();
}

TEST_F(BinaryTreeScenario, AnEqualLetterIsAddedAgainOnTheLeft) {
  ToLesson();
  AddNodes("MM");
  Check([] {
    ExpectNode({1, 31}, 'M');
    ExpectNode({2, 15}, 'M');
    ASSERT_NE(BinaryTree.TreeRoot->left, nullptr);
    EXPECT_EQ(BinaryTree.TreeRoot->right, nullptr);
    EXPECT_EQ(InOrder(), "M2M1");
    EXPECT_EQ(CountCell(), "    2");
  });
  Run();
}

TEST_F(BinaryTreeScenario, NoNodeIsAddedBelowTheFifthLevel) {
  ToLesson();
  AddNodes("ABCDE");
  Check([] {
    ExpectNode({5, 61}, 'E');
    EXPECT_EQ(InOrder(), "A1B2C3D4E5");
  });
  Choose(1);
  Type('F');
  keyTime += 3000;
  Check([] {
    EXPECT_TRUE(OnScreen("'F' вне экрана и добавляться не  будет."));
    // Every node of the path was visited and shown again in high.
    ExpectNode({5, 61}, 'E');
  });
  Esc();
  Check([] {
    EXPECT_EQ(BinaryTree.TreeCount, 5);
    EXPECT_EQ(CountCell(), "    5");
    EXPECT_EQ(NodeBytes(BinaryTree.TreeRoot), 5 * kTreeNodeSize);
  });
  Run();
}

TEST_F(BinaryTreeScenario, SearchFindsALetterOrSaysItIsNotInTheTree) {
  ToLesson();
  // An empty tree: the message at once.
  Choose(2);
  Type('Q');
  Check([] { EXPECT_TRUE(OnScreen("'Q' не является деревом")); });
  Esc();
  AddNodes("MFTH");
  Choose(2);
  Type('h');
  keyTime += 3000;
  Check([] {
    EXPECT_TRUE(OnScreen("'H'  найдено.   Любая кл. - продолжение."));
    ExpectNode({3, 23}, 'H', kInverse);
  });
  Type(' ');
  Check([] {
    ExpectNode({3, 23}, 'H');
    EXPECT_EQ(BinaryTree.TreeCount, 4);
  });
  // A letter that is not there: the path ends on a nil link.
  Choose(2);
  Type('G');
  keyTime += 3000;
  Check([] {
    EXPECT_TRUE(OnScreen("'G' не является деревом"));
    ExpectNode({3, 23}, 'H');
  });
  Esc();
  Choose(3);
  Type('Z');
  keyTime += 3000;
  Check([] { EXPECT_TRUE(OnScreen("'Z' не является деревом")); });
  Esc();
  Check([] { EXPECT_EQ(InOrder(), "F2H3M1T2"); });
  Run();
}

struct DeleteCase {
  std::string added;
  char deleted;
  std::string tree;                     // letters in order with their depths
  std::vector<std::pair<Spot, char>> picture;  // positions after the redraw
};
std::string CaseName(const DeleteCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Tree_", c.added, "_Delete_", std::string(1, c.deleted)});
}
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << CaseName(c); }

class BinaryTreeDeletion : public BinaryTreeScenario,
                           public testing::WithParamInterface<DeleteCase> {};

TEST_P(BinaryTreeDeletion, PutsTheRestInPlaceAndRedrawsThePicture) {
  const DeleteCase& c = GetParam();
  ToLesson();
  AddNodes(c.added);
  Check([this] { heapBefore = Heap.used; });
  Choose(3);
  Type(static_cast<std::uint8_t>(c.deleted));
  AfterWalk(' ');  // the "found" prompt
  Check([this, c] {
    EXPECT_EQ(InOrder(), c.tree);
    const int count = static_cast<int>(c.added.size()) - 1;
    EXPECT_EQ(BinaryTree.TreeCount, count);
    EXPECT_EQ(CountCell(), std::string(4, ' ') + std::to_string(count));
    EXPECT_EQ(Heap.used, heapBefore - kTreeNodeSize);
    for (const auto& [spot, letter] : c.picture) ExpectNode(spot, letter);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryTreeDeletion,
    testing::Values(
        // A leaf: its place becomes blank.
        DeleteCase{"MFTC", 'C', "F2M1T2", {{{3, 7}, ' '}, {{2, 15}, 'F'}}},
        // Only one child: the child moves up with its subtree.
        DeleteCase{"MFTCA", 'F', "A3C2M1T2", {{{2, 15}, 'C'}, {{3, 7}, 'A'}, {{4, 3}, ' '}}},
        DeleteCase{"MFTWX", 'T', "F2M1W2X3", {{{2, 47}, 'W'}, {{3, 55}, 'X'}, {{4, 59}, ' '}}},
        // The root with two children: the left child takes its place, the
        // right subtree hangs under the largest letter on the left.
        DeleteCase{"MFTCHPW", 'M', "C2F1H2P4T3W4",
                   {{{1, 31}, 'F'}, {{2, 15}, 'C'}, {{2, 47}, 'H'}, {{3, 55}, 'T'},
                    {{4, 51}, 'P'}, {{4, 59}, 'W'}, {{3, 7}, ' '}, {{3, 23}, ' '},
                    {{3, 39}, ' '}}},
        // The same, pushing P below the picture: it stays and is counted.
        DeleteCase{"MFTHPIJ", 'M', "F1H2I3J4P6T5",
                   {{{1, 31}, 'F'}, {{4, 59}, 'J'}, {{5, 61}, 'T'}, {{2, 15}, ' '}}}),
    testnames::ByCaseName<DeleteCase>);

// With less memory than a node takes, the error box that would say so has
// no room either: the program stops, and the nodes are given back.
TEST_F(BinaryTreeScenario, NoMemoryForANodeIsAFatalStopThatFreesTheTree) {
  ToLesson();
  AddNode('M');
  Choose(1);
  Check([] { Heap.capacity = Heap.used + kTreeNodeSize - 1; });
  Type('F');
  EXPECT_EQ(RunProgram(host, out), 0);
  EXPECT_EQ(out.str(), "Недостаточно памяти новому окну  - 6 уже распределено. \n");
  EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
  EXPECT_EQ(BinaryTree.TreeCount, 0);
}

TEST_F(BinaryTreeScenario, LeavingOrRestartingGivesEveryNodeBack) {
  ToLesson();
  // The memory held at a restart and in the menus with an empty tree.
  Press({kScanAltR});
  Check([this] { heapBefore = Heap.used; });
  Type(' ');
  AddNodes("MFTCH");
  Press({kScanAltR});
  Check([this] {
    EXPECT_TRUE(OnScreen("рестарт"));
    EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
    EXPECT_EQ(Heap.used, heapBefore);
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(BinaryTree.TreeCount, 0);
    EXPECT_EQ(CountCell(), "    0");
    EXPECT_EQ(CharAt(32, 3), ' ');
    EXPECT_EQ(CharAt(16, 5), ' ');
  });
  Press({kScanF10});
  Check([this] { heapBefore = Heap.used; });
  Enter();
  Type(' ');
  AddNodes("KB");
  Press({kScanF10});
  Check([this] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
    EXPECT_EQ(Heap.used, heapBefore);
  });
  Run();
}

TEST_F(BinaryTreeScenario, AHotKeyEndsTheStatementAndAnAddedNodeStays) {
  ToLesson();
  AddNodes("MF");
  // During the letter input.
  Choose(1);
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("рестарт"));
    EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
  });
  Type(' ');
  AddNodes("MF");
  // During the pause at F: the walk stops there.
  Choose(1);
  Type('H');
  keyTime -= 800;
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(BinaryTree.TreeRoot, nullptr);
  });
  Enter();
  Type(' ');
  // At the "added" prompt the node is in the tree already; the restart
  // gives it back.
  Choose(1);
  Type('K');
  keyTime += 3000;
  Check([] { EXPECT_EQ(BinaryTree.TreeCount, 1); });
  Press({kScanAltR});
  Check([] { EXPECT_EQ(BinaryTree.TreeRoot, nullptr); });
  Type(' ');
  Check([] { EXPECT_EQ(CountCell(), "    0"); });
  Run();
}

}  // namespace
}  // namespace shelltest
