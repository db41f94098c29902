#include "lessons/topics/linkedlist.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lesson/history.h"
#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"

LinkedListState LinkedList;

namespace {

Menu* CurrentStatement = nullptr;

constexpr char kDownArrow[] = "\x19";
constexpr char kRightArrow = '\x1A';

// The cell holding the node at a far address; nullptr for nil and for an
// address that is no node of the list (garbage, or a freed node).
ListNodeCell* CellAt(FarAddress node) {
  if (node == 0) return nullptr;
  for (ListNodeCell& cell : LinkedList.cells)
    if (cell.block && cell.address == node) return &cell;
  return nullptr;
}

// The link lies in bytes 1..4 of the node, low byte first.
void SetLink(ListNodeCell& cell, FarAddress link) {
  std::memcpy(cell.block.data() + 1, &link, sizeof link);
}
FarAddress LinkOf(const ListNodeCell& cell) {
  FarAddress link = 0;
  std::memcpy(&link, cell.block.data() + 1, sizeof link);
  return link;
}

// Every node freed, from Header along the links; a cell left over (there is
// none while the list is sound) is freed as well.
void FreeList() {
  LinkedListState& s = LinkedList;
  for (ListNodeCell* cell = CellAt(s.Header); cell;) {
    ListNodeCell* next = CellAt(LinkOf(*cell));
    cell->block.Release();
    cell = next;
  }
  for (ListNodeCell& cell : s.cells) cell.block.Release();
  s.Header = 0;
  s.NodeCount = 0;
}

// The list as a column from "Начало" down to nil, P's arrow at the node it
// points to, or P beside the list pointing at nil.
void DrawList() {
  const LinkedListState& s = LinkedList;
  OpenWindow(Window(kLeftWindow));
  ClearWindow();
  const ColorSet& c = Windows.current->colours;
  WriteWinAt("Спис:"_cp, 2, 1, c[kInverse]);
  WriteWinAt("Начало"_cp, 9, 2, c[kLow]);
  FarAddress node = s.Header;
  for (int k = 0; k <= kMaxListNodes; ++k) {
    WriteWinAt(kDownArrow, 9, 2 * k + 3, c[kNormal]);
    const ListNodeCell* cell = CellAt(node);
    if (!cell) {
      WriteWinAt("nil", 9, 2 * k + 4, c[kHigh]);
      break;
    }
    if (s.vars.P == node) WriteWinAt(std::string("P ") + kRightArrow, 5, 2 * k + 4, c[kLow]);
    WriteWinAt(std::to_string(cell->block.data()[0]), 9, 2 * k + 4, c[kHigh]);
    node = LinkOf(*cell);
  }
  if (s.vars.P == 0) {
    WriteWinAt("P", 18, 2, c[kLow]);
    WriteWinAt(kDownArrow, 18, 3, c[kNormal]);
    WriteWinAt("nil", 18, 4, c[kHigh]);
  }
}

bool PIsNil() {
  if (LinkedList.vars.P != 0) return false;
  ShowError("P это nil-указатель"_cp);
  return true;
}

bool PNotValid() {
  if (LinkedList.PValid) return false;
  ShowError("P не инициализирован."_cp);
  return true;
}

void ReadX() {
  LinkedList.vars.X = static_cast<std::uint8_t>(ReadWord(9, 0, 255));
  if (!Keys.HotKeyHit) ShowVar(1);
}

// InsertNode(P, X): the new node goes right after P, which does not move;
// into the empty list (P nil) it becomes the first node and P points at it.
void Insert() {
  LinkedListState& s = LinkedList;
  if (s.vars.P == 0 && s.Header != 0) {
    ShowError("P не указывает на связанный список.  "_cp);
    return;
  }
  if (s.NodeCount == kMaxListNodes) {
    ShowError("Связанный список  полон."_cp);
    return;
  }
  if (PNotValid()) return;
  ListNodeCell* cell = nullptr;
  for (ListNodeCell& free : s.cells)
    if (!free.block) {
      cell = &free;
      break;
    }
  if (!cell || !cell->block.Allocate(kListNodeSize)) {
    ShowError("Недостаточно места  в  куче  слева."_cp);
    return;
  }
  cell->address = FarAddressOf(cell->block.data());
  cell->block.data()[0] = s.vars.X;
  if (ListNodeCell* after = CellAt(s.vars.P)) {
    SetLink(*cell, LinkOf(*after));
    SetLink(*after, cell->address);
  } else {
    s.vars.P = cell->address;
    SetLink(*cell, 0);
  }
  ++s.NodeCount;
  if (s.Header == 0) s.Header = s.vars.P;
  DrawList();
}

// DeleteNode(P): P keeps the address of the freed node and may no longer be
// followed.
void Delete() {
  LinkedListState& s = LinkedList;
  if (PIsNil() || PNotValid()) return;
  ListNodeCell* cell = CellAt(s.vars.P);
  if (!cell) return;  // a valid P that is not nil is a node of the list
  const FarAddress next = LinkOf(*cell);
  if (s.Header == s.vars.P) {
    s.Header = next;
  } else {
    for (ListNodeCell* before = CellAt(s.Header); before; before = CellAt(LinkOf(*before)))
      if (LinkOf(*before) == s.vars.P) {
        SetLink(*before, next);
        break;
      }
  }
  cell->block.Release();
  s.PValid = false;
  --s.NodeCount;
  DrawList();
}

void PToHeader() {
  LinkedListState& s = LinkedList;
  if (s.vars.P == s.Header) return;
  s.vars.P = s.Header;
  DrawList();
  s.PValid = true;
}

void PToNext() {
  LinkedListState& s = LinkedList;
  if (PIsNil() || PNotValid()) return;
  const ListNodeCell* cell = CellAt(s.vars.P);
  s.vars.P = cell ? LinkOf(*cell) : 0;
  DrawList();
}

void Init() {
  LinkedListState& s = LinkedList;
  DeclareVar(1, kVarByte, "X", &s.vars.X);
  FillGarbage(&s.vars, sizeof s.vars);
  LayoutLessonScreen(true);
  FreeList();
  s.PValid = s.vars.P == 0;
  if (!Keys.HotKeyHit) DrawList();
}

// Frees the list however the lesson's menu is left.
struct ListKeeper {
  ~ListKeeper() { FreeList(); }
};

constexpr LessonStatement kStatements[] = {
    {"Readln(X);", &ReadX},
    {"InsertNode(P, X);", &Insert},
    {"DeleteNode(P);", &Delete},
    {"P := Header;", &PToHeader},
    {"P := P^.Next;", &PToNext},
};

}  // namespace

void ResetLinkedListState() {
  FreeList();
  LinkedList = LinkedListState{};
}

std::uint8_t NodeValue(FarAddress node) {
  const ListNodeCell* cell = CellAt(node);
  return cell ? cell->block.data()[0] : 0;
}

FarAddress NodeLink(FarAddress node) {
  const ListNodeCell* cell = CellAt(node);
  return cell ? LinkOf(*cell) : 0;
}

void LinkedListLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  const ListKeeper keeper;
  MenuRun(LessonMenu, CurrentStatement);
}

namespace {

// A copy of the list: its variables and, for every cell, the bytes of the
// node it holds and the far address the links know it by.
struct ListCellCopy {
  bool held = false;
  std::array<std::uint8_t, kListNodeSize> bytes{};
  FarAddress address = 0;
};

struct LinkedListCopy {
  LinkedListVars vars;
  FarAddress header = 0;
  int nodeCount = 0;
  bool pValid = false;
  std::array<ListCellCopy, kMaxListNodes> cells{};
};

std::shared_ptr<const void> CopyLinkedList(bool) {
  auto c = std::make_shared<LinkedListCopy>();
  const LinkedListState& l = LinkedList;
  c->vars = l.vars;
  c->header = l.Header;
  c->nodeCount = l.NodeCount;
  c->pValid = l.PValid;
  for (int i = 0; i < kMaxListNodes; ++i) {
    const ListNodeCell& cell = l.cells[i];
    ListCellCopy& copy = c->cells[i];
    copy.address = cell.address;
    copy.held = static_cast<bool>(cell.block);
    if (copy.held) std::memcpy(copy.bytes.data(), cell.block.data(), kListNodeSize);
  }
  return c;
}

void RestoreLinkedList(const void* copy) {
  const LinkedListCopy& c = *static_cast<const LinkedListCopy*>(copy);
  LinkedListState& l = LinkedList;
  l.vars = c.vars;
  l.Header = c.header;
  l.NodeCount = c.nodeCount;
  l.PValid = c.pValid;
  // A node is known by the far address of its block. A block given back
  // since the copy is taken anew and lies elsewhere: every link to it (in
  // the nodes, in Header and in P) is turned to its new address, so that
  // no later block can come to lie at an address the list still uses.
  // A P that pointed at no node of the copy (garbage, or a node deleted
  // since) must not come to point at one: a node that would lie at P's
  // address is placed elsewhere.
  bool pAtNoNode = c.vars.P != 0;
  for (const ListCellCopy& cellCopy : c.cells)
    if (cellCopy.held && cellCopy.address == c.vars.P) pAtNoNode = false;
  std::vector<std::pair<FarAddress, FarAddress>> moved;
  for (int i = 0; i < kMaxListNodes; ++i) {
    ListNodeCell& cell = l.cells[i];
    const ListCellCopy& cellCopy = c.cells[i];
    cell.address = cellCopy.address;
    if (!cellCopy.held) {
      cell.block.Release();
      continue;
    }
    if (!cell.block && !cell.block.Allocate(kListNodeSize)) continue;
    if (pAtNoNode && FarAddressOf(cell.block.data()) == c.vars.P) {
      HeapBlock elsewhere;  // taken while the old block still holds its place
      if (elsewhere.Allocate(kListNodeSize)) cell.block = std::move(elsewhere);
    }
    std::memcpy(cell.block.data(), cellCopy.bytes.data(), kListNodeSize);
    const FarAddress now = FarAddressOf(cell.block.data());
    if (now != cellCopy.address) moved.emplace_back(cellCopy.address, now);
  }
  const auto remap = [&](FarAddress a) {
    for (const auto& [from, to] : moved)
      if (a == from) return to;
    return a;
  };
  if (moved.empty()) return;
  for (ListNodeCell& cell : l.cells) {
    if (!cell.block) continue;
    cell.address = remap(cell.address);
    FarAddress link = 0;
    std::memcpy(&link, cell.block.data() + 1, sizeof link);
    link = remap(link);
    std::memcpy(cell.block.data() + 1, &link, sizeof link);
  }
  l.Header = remap(l.Header);
  l.vars.P = remap(l.vars.P);
}

}  // namespace

namespace {

// The values of the list from its header, for the history: a node
// inserted or deleted, and where.
std::vector<std::uint8_t> ListBefore;

std::vector<std::uint8_t> ListValues() {
  std::vector<std::uint8_t> values;
  FarAddress node = LinkedList.Header;
  for (int n = 0; node != 0 && n < kMaxListNodes; ++n, node = NodeLink(node))
    values.push_back(NodeValue(node));
  return values;
}

void ListStepBegins(int) { ListBefore = ListValues(); }

void ListNotes(int, HistoryNotes& out) {
  const std::vector<std::uint8_t> after = ListValues();
  const std::vector<std::uint8_t>& before = ListBefore;
  std::size_t k = 0;
  while (k < before.size() && k < after.size() && before[k] == after[k]) ++k;
  const auto place = [](std::size_t k) { return WordToStr(static_cast<std::uint16_t>(k + 1), 0); };
  if (after.size() == before.size() + 1)
    out.push_back("Вставлен узел "_cp + WordToStr(after[k], 0) + " на место "_cp + place(k));
  else if (after.size() + 1 == before.size())
    out.push_back("Удалён узел "_cp + WordToStr(before[k], 0) + " с места "_cp + place(k));
  else if (after != before)
    out.push_back("Узлов в списке: "_cp + WordToStr(static_cast<std::uint16_t>(after.size()), 0));
}

constexpr LessonHistoryFacts kListHistory{.notes = &ListNotes, .stepBegins = &ListStepBegins};

}  // namespace

constexpr LessonRecord LinkedListLessonRecord = {
    .number = 27,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Связ. списки"_cpz,
    .run = &LinkedListLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true, .history = &kListHistory},
    .state = {.capture = &CopyLinkedList, .restore = &RestoreLinkedList},
    .reset = &ResetLinkedListState,
};
