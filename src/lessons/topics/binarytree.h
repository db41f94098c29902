// Lesson 28: binary trees. A real binary search tree of letters, drawn in
// the left window as a five-level picture; letters are added (the path from
// the root shown node by node), searched for and deleted. The nodes are
// taken from the program's memory budget and all freed when the lesson ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lessons/lessonrecord.h"
#include "runtime/heap.h"

// The bytes a node takes of the program's memory: the letter and the links
// to the parent and the two children.
inline constexpr std::size_t kTreeNodeSize = 13;

struct TreeNode {
  std::uint8_t letter = 0;
  TreeNode* parent = nullptr;
  TreeNode* left = nullptr;   // smaller or equal letters
  TreeNode* right = nullptr;  // greater letters
  HeapBlock memory;           // the node's 13 bytes of the budget
};

struct BinaryTreeState {
  std::uint8_t C = 0;  // the letter of the statements
  TreeNode* TreeRoot = nullptr;
  std::uint16_t TreeCount = 0;
  bool DeleteMode = false;  // a successful search deletes the node found
  bool QuietMode = false;   // no drawing, pauses or messages (emptying)
};
extern BinaryTreeState BinaryTree;

// Frees every node without drawing anything and empties the tree.
void ResetBinaryTreeState();

void BinaryTreeLesson();

extern const LessonRecord BinaryTreeLessonRecord;
