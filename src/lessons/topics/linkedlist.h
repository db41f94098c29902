// Lesson 27: a singly linked list of up to seven nodes of one byte each,
// with the list head Header and the node pointer P. The learner reads a
// byte X, inserts a node with X after P, deletes the node P points to and
// moves P to the head or to the next node; the list is drawn in the left
// window as a column of values joined by arrows, ending in nil.
//
// The nodes are real blocks of the program's memory, 5 bytes each as a
// Pascal node record lies in memory: the value, then the link (a modelled
// far address, 0 being nil). They are freed when the lesson ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lesson/vartable.h"
#include "lessons/lessonrecord.h"
#include "runtime/heap.h"

inline constexpr int kMaxListNodes = 7;
inline constexpr std::size_t kListNodeSize = 5;

#pragma pack(push, 1)
// The lesson's variables in their declaration order: X is shown in the data
// window, P is not, but both start with the same garbage.
struct LinkedListVars {
  std::uint8_t X = 0;
  FarAddress P = 0;
};
#pragma pack(pop)
static_assert(sizeof(LinkedListVars) == 5, "a Byte and a pointer with no padding");

// A block that holds one node, with the far address the links use for it.
struct ListNodeCell {
  HeapBlock block;  // empty: the cell holds no node
  FarAddress address = 0;
};

struct LinkedListState {
  LinkedListVars vars;
  FarAddress Header = 0;  // the first node; 0 = nil, the list is empty
  int NodeCount = 0;
  // P may be followed: it is nil or a node of the list.
  bool PValid = false;
  std::array<ListNodeCell, kMaxListNodes> cells{};
};
extern LinkedListState LinkedList;

// Frees every node and empties the list.
void ResetLinkedListState();

// The value and the link of the node at a far address of the list; the
// address must be one of its nodes.
std::uint8_t NodeValue(FarAddress node);
FarAddress NodeLink(FarAddress node);

void LinkedListLesson();

extern const LessonRecord LinkedListLessonRecord;
