#include "lessons/topics/binarytree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"

BinaryTreeState BinaryTree;

namespace {

Menu* CurrentStatement = nullptr;

// The picture: a node at depth d (the root at 1) stands on window row 2d;
// the root in column 31, each level down 16, 8, 4, then 2 columns to the
// side of its parent. Five levels fit the window.
constexpr int kLevels = 5;
constexpr int kRootColumn = 31;
constexpr int kRootStep = 16;
constexpr unsigned kVisitPauseMs = 500;

void FreeSubtree(TreeNode* node) {
  if (!node) return;
  FreeSubtree(node->left);
  FreeSubtree(node->right);
  delete node;
}

std::uint8_t LeftColour(ColorRole role) { return Window(kLeftWindow).colours[role]; }

std::string Letter(std::uint8_t c) { return std::string(1, static_cast<char>(c)); }

void DrawLetter(std::uint8_t letter, int depth, int column, ColorRole role) {
  if (depth > kLevels) return;
  OpenWindow(Window(kLeftWindow));
  WriteWinAt(Letter(letter), column, 2 * depth, LeftColour(role));
}

void RedrawCount() {
  if (BinaryTree.QuietMode) return;
  OpenWindow(Window(kLeftWindow));
  WriteWinAt(WordToStr(BinaryTree.TreeCount, 5), 15, 17, LeftColour(kHigh));
}

// Every picture position gets its node's letter, or a blank where there is
// no node (and so none below it either).
void RedrawPositions(const TreeNode* node, int depth, int column, int step) {
  if (depth > kLevels) return;
  DrawLetter(node ? node->letter : ' ', depth, column, kHigh);
  RedrawPositions(node ? node->left : nullptr, depth + 1, column - step, step / 2);
  RedrawPositions(node ? node->right : nullptr, depth + 1, column + step, step / 2);
}

void RedrawTree() {
  if (BinaryTree.QuietMode) return;
  RedrawPositions(BinaryTree.TreeRoot, 1, kRootColumn, kRootStep);
}

// The node passed on the way: shown in inverse for a moment. Keys typed
// meanwhile are thrown away; false when one of them was a hot key.
bool VisitPause(const TreeNode& node, int depth, int column) {
  DrawLetter(node.letter, depth, column, kInverse);
  while (console::KeyPressed()) {
    GetKey();
    if (Keys.HotKeyHit) return false;
  }
  console::Delay(kVisitPauseMs);
  return true;
}

void DrawTreeFrame() {
  OpenWindow(Window(kLeftWindow));
  ClearWindow();
  WriteWinAt("Дв.  дерево:"_cp, 2, 1, LeftColour(kInverse));
  WriteWinAt("Всего узлов:"_cp, 2, 17, LeftColour(kLow));
  const std::uint8_t lines = LeftColour(kNormal);
  WriteWinAt("/               \\", 23, 3, lines);
  for (int x : {11, 43}) WriteWinAt("/       \\", x, 5, lines);
  for (int x : {5, 21, 37, 53}) WriteWinAt("/   \\", x, 7, lines);
  for (int x : {2, 10, 18, 26, 34, 42, 50, 58}) WriteWinAt("/ \\", x, 9, lines);
  RedrawCount();
}

// Asks for the letter of C until a Latin letter is typed (small letters
// become capitals); false when a hot key ended the wait.
bool ReadLetter() {
  ShowPrompt("Введите знач. буквы для C"_cp);
  std::uint8_t key;
  do {
    key = GetKey();
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    BinaryTree.C = key;
    if (Keys.HotKeyHit) {
      ClosePrompt();
      return false;
    }
  } while (key < 'A' || key > 'Z');
  ClosePrompt();
  ShowVar(1);
  return true;
}

void Add(TreeNode*& link, int depth, int column, int step, TreeNode* parent) {
  BinaryTreeState& t = BinaryTree;
  if (!link) {
    HeapBlock memory;
    if (!memory.Allocate(kTreeNodeSize)) {
      ShowError("Нет места в левой части кучи.      "_cp);
      return;
    }
    link = new TreeNode{t.C, parent, nullptr, nullptr, std::move(memory)};
    ++t.TreeCount;
    RedrawCount();
    DrawLetter(t.C, depth, column, kInverse);
    ShowPrompt("'" + Letter(t.C) + "'" + " добавлено.  Любая кл. - продолжение  ."_cp);
    GetKey();
    ClosePrompt();
    if (!Keys.HotKeyHit) DrawLetter(t.C, depth, column, kHigh);
    return;
  }
  TreeNode& node = *link;
  if (depth <= kLevels) {
    if (!VisitPause(node, depth, column)) return;
    DrawLetter(node.letter, depth, column, kHigh);
  }
  if (depth >= kLevels) {
    // The new node would lie below the picture.
    ShowError("'" + Letter(t.C) + "'" + " вне экрана и добавляться не  будет.     "_cp);
    return;
  }
  if (t.C > node.letter)
    Add(node.right, depth + 1, column + step, step / 2, &node);
  else
    Add(node.left, depth + 1, column - step, step / 2, &node);
}

// The link that designates the node: its parent's child link, or the root.
TreeNode*& LinkTo(TreeNode& node) {
  if (!node.parent) return BinaryTree.TreeRoot;
  return node.parent->left == &node ? node.parent->left : node.parent->right;
}

void DeleteNode(TreeNode* n) {
  TreeNode*& link = LinkTo(*n);
  TreeNode* replacement = nullptr;
  if (n->left && n->right) {
    // The largest letter of the left subtree takes the right subtree.
    TreeNode* m = n->left;
    while (m->right) m = m->right;
    m->right = n->right;
    n->right->parent = m;
    replacement = n->left;
  } else {
    replacement = n->left ? n->left : n->right;
  }
  if (replacement) replacement->parent = n->parent;
  link = replacement;
  delete n;
  --BinaryTree.TreeCount;
  RedrawCount();
  RedrawTree();
}

void Search(TreeNode* node, int depth, int column, int step) {
  BinaryTreeState& t = BinaryTree;
  if (!node) {
    ShowError("'" + Letter(t.C) + "'" + " не является деревом"_cp);
    return;
  }
  if (!t.QuietMode && !VisitPause(*node, depth, column)) return;
  if (t.C == node->letter) {
    if (!t.QuietMode) {
      ShowPrompt("'" + Letter(t.C) + "'" + "  найдено.   Любая кл. - продолжение.  "_cp);
      GetKey();
      ClosePrompt();
      if (Keys.HotKeyHit) return;
      if (t.DeleteMode) DrawLetter(' ', depth, column, kHigh);
    }
    if (t.DeleteMode)
      DeleteNode(node);
    else if (!t.QuietMode)
      DrawLetter(node->letter, depth, column, kHigh);
    return;
  }
  DrawLetter(node->letter, depth, column, kHigh);
  if (t.C < node->letter)
    Search(node->left, depth + 1, column - step, step / 2);
  else
    Search(node->right, depth + 1, column + step, step / 2);
}

void AddNodeStatement() {
  if (!ReadLetter()) return;
  Add(BinaryTree.TreeRoot, 1, kRootColumn, kRootStep, nullptr);
}

void SearchNodeStatement() {
  if (!ReadLetter()) return;
  BinaryTree.DeleteMode = false;
  Search(BinaryTree.TreeRoot, 1, kRootColumn, kRootStep);
}

void DeleteNodeStatement() {
  if (!ReadLetter()) return;
  BinaryTree.DeleteMode = true;
  Search(BinaryTree.TreeRoot, 1, kRootColumn, kRootStep);
}

void Init() {
  BinaryTreeState& t = BinaryTree;
  DeclareVar(1, kVarChar, "C", &t.C);
  FillGarbage(&t.C, sizeof t.C);
  t.TreeRoot = nullptr;
  t.TreeCount = 0;
  t.QuietMode = false;
  LayoutLessonScreen(false);
  if (!Keys.HotKeyHit) DrawTreeFrame();
}

// Deletes the root again and again, without a word on the screen.
void EmptyTree() {
  BinaryTreeState& t = BinaryTree;
  t.QuietMode = true;
  t.DeleteMode = true;
  while (t.TreeRoot) {
    t.C = t.TreeRoot->letter;
    Search(t.TreeRoot, 1, kRootColumn, kRootStep);
  }
}

// A run that does not come back through the menu (a fatal stop) still gives
// the nodes back.
struct TreeGuard {
  ~TreeGuard() { ResetBinaryTreeState(); }
};

constexpr LessonStatement kStatements[] = {
    {"AddNode(C);", &AddNodeStatement},
    {"SearchNode(C);", &SearchNodeStatement},
    {"DeleteNode(C);", &DeleteNodeStatement},
};

}  // namespace

void ResetBinaryTreeState() {
  FreeSubtree(BinaryTree.TreeRoot);
  BinaryTree = BinaryTreeState{};
}

void BinaryTreeLesson() {
  TreeGuard guard;
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
  EmptyTree();
}

namespace {

// A copy of the tree: its letters in preorder, each with which children
// follow, and the lesson's variables.
struct TreeNodeCopy {
  std::uint8_t letter = 0;
  bool left = false, right = false;
};

struct BinaryTreeCopy {
  std::uint8_t c = 0;
  std::uint16_t treeCount = 0;
  bool deleteMode = false, quietMode = false;
  std::vector<TreeNodeCopy> nodes;
};

void CopyTree(const TreeNode* node, std::vector<TreeNodeCopy>& out) {
  if (!node) return;
  out.push_back({node->letter, node->left != nullptr, node->right != nullptr});
  CopyTree(node->left, out);
  CopyTree(node->right, out);
}

// Builds the subtree of the next preorder entry; false when the budget
// refuses a node (the tree then holds the nodes built so far).
bool BuildTree(const std::vector<TreeNodeCopy>& nodes, std::size_t& next, TreeNode* parent,
               TreeNode*& link) {
  const TreeNodeCopy& c = nodes[next++];
  HeapBlock memory;
  if (!memory.Allocate(kTreeNodeSize)) return false;
  link = new TreeNode{c.letter, parent, nullptr, nullptr, std::move(memory)};
  if (c.left && !BuildTree(nodes, next, link, link->left)) return false;
  if (c.right && !BuildTree(nodes, next, link, link->right)) return false;
  return true;
}

std::shared_ptr<const void> CopyBinaryTree(bool) {
  auto c = std::make_shared<BinaryTreeCopy>();
  const BinaryTreeState& t = BinaryTree;
  c->c = t.C;
  c->treeCount = t.TreeCount;
  c->deleteMode = t.DeleteMode;
  c->quietMode = t.QuietMode;
  CopyTree(t.TreeRoot, c->nodes);
  return c;
}

void RestoreBinaryTree(const void* copy) {
  const BinaryTreeCopy& c = *static_cast<const BinaryTreeCopy*>(copy);
  BinaryTreeState& t = BinaryTree;
  ResetBinaryTreeState();  // every live node given back
  t.C = c.c;
  t.DeleteMode = c.deleteMode;
  t.QuietMode = c.quietMode;
  std::size_t next = 0;
  if (!c.nodes.empty()) BuildTree(c.nodes, next, nullptr, t.TreeRoot);
  t.TreeCount = c.treeCount;
}

}  // namespace

constexpr LessonRecord BinaryTreeLessonRecord = {
    .number = 28,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Дв.деревья  "_cpz,
    .run = &BinaryTreeLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = {.capture = &CopyBinaryTree, .restore = &RestoreBinaryTree},
    .reset = &ResetBinaryTreeState,
};
