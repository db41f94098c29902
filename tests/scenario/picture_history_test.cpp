// What the picture lessons declare for the history: the words pushed and
// popped on the stack view, the blocks taken and freed on the heap, the
// nodes inserted into and deleted from the linked list and the tree.
#include <memory>
#include <string>

#include "lesson/history.h"
#include "lessons/topics/linkedlist.h"
#include "runtime/cp866.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// The notes of the newest entry, one a line, as UTF-8.
std::string LastNotes() {
  if (History.entries.empty()) return "(no entry)";
  std::string s;
  for (const std::string& note : History.entries.back().notes) s += cp866::ToUtf8(note) + "\n";
  return s;
}
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class PictureHistory : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  void TearDown() override {
    ResetLinkedListState();
    ShellScenario::TearDown();
  }
};

TEST_F(PictureHistory, StackPushAndPop) {
  OpenLesson(23);
  Type(' ');
  Readln(1, "A");
  Choose(7);  // Push(C);
  Check([] {
    EXPECT_TRUE(Has(LastNotes(), "В стек положено слов: 1, SP = $FFFC, на верху $0041\n"))
        << LastNotes();
  });
  Choose(13);  // Pop(C);
  Check([] { EXPECT_TRUE(Has(LastNotes(), "Из стека снято слов: 1, SP = $FFFE\n")) << LastNotes(); });
  Run();
}

TEST_F(PictureHistory, HeapBlockTakenAndFreedWithAddressAndSize) {
  OpenLesson(26);
  Type(' ');
  Choose(1);  // New(P1);
  auto taken = std::make_shared<std::string>();
  Check([taken] {
    const std::string notes = LastNotes();
    EXPECT_TRUE(Has(notes, "Занят блок $")) << notes;
    EXPECT_TRUE(Has(notes, ", 2 байт\n")) << notes;
    *taken = notes.substr(notes.find('$'));
  });
  Choose(3);  // Dispose(P1);
  Check([taken] {
    // The same block, at the same address.
    EXPECT_TRUE(Has(LastNotes(), "Освобождён блок " + *taken)) << LastNotes() << *taken;
  });
  Run();
}

TEST_F(PictureHistory, ListNodeInsertedAndDeletedWithItsPlace) {
  OpenLesson(27);
  Type(' ');
  Choose(4);  // P := Header;
  Readln(1, "5");
  Choose(2);  // InsertNode(P, X);
  Check([] { EXPECT_TRUE(Has(LastNotes(), "Вставлен узел 5 на место 1\n")) << LastNotes(); });
  Choose(4);
  Choose(3);  // DeleteNode(P);
  Check([] { EXPECT_TRUE(Has(LastNotes(), "Удалён узел 5 с места 1\n")) << LastNotes(); });
  Run();
}

TEST_F(PictureHistory, TreeNodeInsertedUnderItsParent) {
  OpenLesson(28);
  Type(' ');
  for (char letter : {'M', 'C'}) {
    Choose(1);  // AddNode(C);
    Type(static_cast<std::uint8_t>(letter));
    keyTime += 3000;
    Type(' ');
  }
  Check([] {
    ASSERT_EQ(History.entries.size(), 2u);
    EXPECT_TRUE(Has(LastNotes(), "Вставлен узел 'C': левый потомок 'M'\n")) << LastNotes();
    std::string first;
    for (const std::string& n : History.entries.front().notes) first += cp866::ToUtf8(n) + "\n";
    EXPECT_TRUE(Has(first, "Вставлен узел 'M': корень дерева\n")) << first;
  });
  Run();
}

// The file lessons: the scratch file created, written, deleted.
TEST_F(PictureHistory, ScratchFileCreatedGrownAndDeleted) {
  OpenLesson(17);
  Type(' ');
  Choose(1);  // Assign(F, 'TEMP.TXT');
  Choose(2);  // Rewrite(F);
  Check([] { EXPECT_TRUE(Has(LastNotes(), "Создан файл TEMP.TXT, 0 байт\n")) << LastNotes(); });
  Readln(7, "Q");
  Choose(16);  // Write(F, C);
  Choose(4);   // Close(F);
  Check([] {
    // Written by the time the file is closed: one byte.
    std::string notes;
    for (std::size_t i = History.entries.size() - 2; i < History.entries.size(); ++i)
      for (const std::string& n : History.entries[i].notes) notes += cp866::ToUtf8(n) + "\n";
    EXPECT_TRUE(Has(notes, "Файл TEMP.TXT: 0 байт → 1 байт\n")) << notes;
  });
  Choose(5);  // Erase(F);
  Check([] { EXPECT_TRUE(Has(LastNotes(), "Удалён файл TEMP.TXT\n")) << LastNotes(); });
  Run();
}

}  // namespace
}  // namespace shelltest
