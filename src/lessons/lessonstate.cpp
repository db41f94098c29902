#include "lessons/lessonstate.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lesson/vartable.h"
#include "lessons/basic/arrays.h"
#include "lessons/basic/chars.h"
#include "lessons/basic/ifcase.h"
#include "lessons/basic/integers.h"
#include "lessons/basic/loops.h"
#include "lessons/basic/procedures.h"
#include "lessons/basic/reals.h"
#include "lessons/basic/records.h"
#include "lessons/basic/scalar.h"
#include "lessons/basic/sets.h"
#include "lessons/basic/strings.h"
#include "lessons/basic/textfile.h"
#include "lessons/basic/typedfile.h"
#include "lessons/basic/words.h"
#include "lessons/screen/colourslesson.h"
#include "lessons/screen/windowslesson.h"
#include "lessons/topics/binarytree.h"
#include "lessons/topics/heaplesson.h"
#include "lessons/topics/linkedlist.h"
#include "lessons/topics/pointers.h"
#include "lessons/topics/recursion.h"
#include "lessons/topics/sorting.h"
#include "lessons/topics/stacks.h"
#include "runtime/regularfile.h"
#include "screen/shellstate.h"

namespace {

// The variables of the lessons that hold nothing but bytes.
template <typename T>
std::vector<std::uint8_t> BytesOf(const T& v) {
  static_assert(std::is_trivially_copyable_v<T>, "a lesson's variables are plain bytes");
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  return {p, p + sizeof v};
}

template <typename T>
void PutBytes(T& v, const std::vector<std::uint8_t>& bytes) {
  static_assert(std::is_trivially_copyable_v<T>, "a lesson's variables are plain bytes");
  if (bytes.size() == sizeof v) std::memcpy(static_cast<void*>(&v), bytes.data(), sizeof v);
}

// Applies f to every lesson variable block of plain bytes, each with a
// number of its own.
template <typename F>
void ForEachPlainBlock(F&& f) {
  f(0, Integers); f(1, Words); f(2, Chars); f(3, Reals); f(4, IfExample);
  f(5, CaseExample); f(6, ForExample); f(7, WhileExample); f(8, RepeatExample);
  f(9, Scalar); f(10, Sets); f(11, Strings); f(12, Arrays); f(13, Records);
  f(14, Procedures); f(15, Parameters); f(16, ColoursData); f(17, WindowsData);
  f(18, Stacks); f(19, Recursion); f(20, RecursionX); f(21, Pointers);
  f(22, Sorting); f(23, HeapModel);
}
constexpr int kPlainBlocks = 24;

struct ListCellCopy {
  bool held = false;
  std::array<std::uint8_t, kListNodeSize> bytes{};
  FarAddress address = 0;
};

// A tree in preorder: each node's letter and which children follow.
struct TreeNodeCopy {
  std::uint8_t letter = 0;
  bool left = false, right = false;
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

// The scratch file of a file lesson: its bytes (none: there was no file),
// and for an open handle its access mode, its position and a descriptor of
// the very file it has open. A name that stands for something else than a
// regular file of the folder (a link, a FIFO, a directory: nothing the
// lesson can open either) is left alone.
// A scratch file larger than this is none the lesson made (its statements
// write a line or a record at a time): it is not copied, so that a copy of
// it before each of the kept steps cannot eat the program's memory, and no
// step before it can be taken back.
constexpr off_t kLargestKeptScratchFile = 256 * 1024;

// Which file a descriptor has open.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// A descriptor of the file F had open, kept by the copies of the steps: it
// is closed when the last of them is dropped (taken back, pushed out of the
// history, or forgotten when the lesson ends).
class KeptDescriptor {
 public:
  KeptDescriptor(int fd, FileIdentity file, int accessFlags)
      : fd_(fd), file_(file), accessFlags_(accessFlags) {}
  KeptDescriptor(const KeptDescriptor&) = delete;
  KeptDescriptor& operator=(const KeptDescriptor&) = delete;
  ~KeptDescriptor() { ::close(fd_); }
  int get() const { return fd_; }
  // Serves for a handle on the same file with the same access: the position
  // is set anew whenever a handle is made from it.
  bool Serves(FileIdentity file, int accessFlags) const {
    return file == file_ && accessFlags == accessFlags_;
  }

 private:
  int fd_;
  FileIdentity file_;
  int accessFlags_;
};

// The steps taken one after another while F keeps its file open share one
// kept descriptor, so that the history holds a descriptor for each file F
// had open rather than one for each step.
std::shared_ptr<const KeptDescriptor> KeepDescriptor(int handle, FileIdentity file,
                                                     int accessFlags) {
  static std::weak_ptr<const KeptDescriptor> last;
  if (auto kept = last.lock(); kept && kept->Serves(file, accessFlags)) return kept;
  const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  auto kept = std::make_shared<const KeptDescriptor>(fd, file, accessFlags);
  last = kept;
  return kept;
}

struct FileCopy {
  std::string name;
  bool foreign = false;
  // Not copied (too large, or not readable just now): the file is left as
  // it is, and the step cannot be taken back.
  bool notCopied = false;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<FileIdentity> nameFile;  // the file under the name
  // The open handle.
  int accessFlags = -1;  // -1: the handle was not open
  off_t offset = 0;
  std::shared_ptr<const KeptDescriptor> handle;  // the same file, kept while the copy lives
  // The handle's file is not the one under the name (erased while open, or
  // the name replaced): its own bytes, when the handle reads and writes.
  bool handleAtName = false;
  std::optional<std::vector<std::uint8_t>> handleBytes;
};

// The bytes of an open descriptor's file, read from its start; nullopt when
// it is larger than any scratch file the lesson makes, or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAllOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size > kLargestKeptScratchFile) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
    at += got;
  }
  return bytes;
}

void ReadWholeFile(FileCopy& c) {
  struct stat info {};
  if (::lstat(c.name.c_str(), &info) != 0 && errno == ENOENT) return;  // no file
  const int fd = OpenRegularFile(c.name.c_str(), O_RDONLY, 0666, /*noFollow=*/true);
  if (fd < 0) {
    // Refused (EACCES): something else than a file of the lesson's stands
    // under the name. Any other failure (no descriptor left) keeps nothing.
    c.foreign = errno == EACCES;
    c.notCopied = errno != ENOENT && errno != EACCES;
    return;
  }
  c.nameFile = IdentityOf(fd);
  c.bytes = ReadAllOf(fd);
  c.notCopied = !c.bytes;
  ::close(fd);
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

void WriteWholeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const int fd =
      OpenRegularFile(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666, /*noFollow=*/true);
  if (fd < 0) return;
  WriteAll(fd, bytes);
  ::close(fd);
}

bool Writable(int accessFlags) { return (accessFlags & O_ACCMODE) != O_RDONLY; }

template <typename FileVar>
FileCopy CopyFile(const FileVar& f, const char* name) {
  FileCopy c;
  c.name = name;
  ReadWholeFile(c);
  if (f.state.mode == kFileClosed || f.handle < 0) return c;
  const int flags = ::fcntl(f.handle, F_GETFL);
  if (flags < 0) return c;
  c.accessFlags = flags & (O_ACCMODE | O_APPEND);
  c.offset = ::lseek(f.handle, 0, SEEK_CUR);
  const std::optional<FileIdentity> handleFile = IdentityOf(f.handle);
  if (handleFile) c.handle = KeepDescriptor(f.handle, *handleFile, c.accessFlags);
  c.handleAtName = handleFile && c.nameFile == handleFile;
  // Only a handle that writes can have changed its file since; one that
  // only reads finds it as it was. One that only writes cannot read it back
  // either: what it wrote stays, in a file no name leads the lesson to.
  if (!c.handleAtName && (c.accessFlags & O_ACCMODE) == O_RDWR) {
    c.handleBytes = ReadAllOf(f.handle);
    if (!c.handleBytes) c.notCopied = true;
  }
  return c;
}

// The handle of the copy's moment, open again: at the name when the name
// held the handle's file and has just got its bytes back; else on the kept
// descriptor's file (erased since, or its name replaced), its bytes put back
// through the handle. -1 when neither is possible.
int ReopenHandle(const FileCopy& c) {
  if (c.accessFlags < 0) return -1;
  if (c.handleAtName) {
    const int fd = OpenRegularFile(c.name.c_str(), c.accessFlags, 0666, /*noFollow=*/true);
    if (fd >= 0) {
      ::lseek(fd, c.offset, SEEK_SET);
      return fd;
    }
  }
  if (!c.handle) return -1;
  const int fd = ::fcntl(c.handle->get(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return -1;
  const std::optional<std::vector<std::uint8_t>>& bytes = c.handleAtName ? c.bytes : c.handleBytes;
  if (bytes && Writable(c.accessFlags) && ::ftruncate(fd, 0) == 0) WriteAll(fd, *bytes);
  ::lseek(fd, c.offset, SEEK_SET);
  return fd;
}

// The file variable's bytes have been put back already; its handle is the
// one of the copy's moment, no longer valid: the live handle is closed, the
// file's bytes written back, and an open file opened again at its position.
// False when the file could not be opened again: the variable is closed.
template <typename FileVar>
bool RestoreFile(FileVar& f, int liveHandle, bool liveOpen, const FileCopy& c) {
  if (liveOpen && liveHandle >= 0) ::close(liveHandle);
  if (c.notCopied) {
    f.handle = -1;
    f.state.mode = kFileClosed;
    return false;
  }
  if (c.bytes)
    WriteWholeFile(c.name, *c.bytes);
  else if (!c.foreign && IsRegularFile(c.name))
    ::unlink(c.name.c_str());
  if (f.state.mode == kFileClosed) return true;
  f.handle = ReopenHandle(c);
  if (f.handle >= 0) return true;
  f.state.mode = kFileClosed;
  return false;
}

// A file that could not be opened again is shown as it is: closed. The row
// is drawn whatever the last statement's I/O result, which would otherwise
// keep every row as it was.
void ShowFileClosed() {
  const std::uint16_t result = VarTable.LessonIOResult;
  VarTable.LessonIOResult = 0;
  DrawVarRow(1);
  VarTable.LessonIOResult = result;
}

}  // namespace

struct LessonsCopy {
  std::array<std::vector<std::uint8_t>, kPlainBlocks> plain;
  // The linked list.
  LinkedListVars listVars;
  FarAddress listHeader = 0;
  int listNodeCount = 0;
  bool listPValid = false;
  std::array<ListCellCopy, kMaxListNodes> listCells{};
  // The binary tree.
  std::uint8_t treeC = 0;
  std::uint16_t treeCount = 0;
  bool treeDeleteMode = false, treeQuietMode = false;
  std::vector<TreeNodeCopy> tree;
  // The file lessons' variables with their scratch files.
  std::vector<std::uint8_t> textFileVars, typedFileVars;
  std::optional<FileCopy> textFile, typedFile;
};

std::shared_ptr<const LessonsCopy> CopyLessonsState() {
  auto c = std::make_shared<LessonsCopy>();
  ForEachPlainBlock([&](int n, const auto& v) { c->plain[n] = BytesOf(v); });

  const LinkedListState& l = LinkedList;
  c->listVars = l.vars;
  c->listHeader = l.Header;
  c->listNodeCount = l.NodeCount;
  c->listPValid = l.PValid;
  for (int i = 0; i < kMaxListNodes; ++i) {
    const ListNodeCell& cell = l.cells[i];
    ListCellCopy& copy = c->listCells[i];
    copy.address = cell.address;
    copy.held = static_cast<bool>(cell.block);
    if (copy.held) std::memcpy(copy.bytes.data(), cell.block.data(), kListNodeSize);
  }

  const BinaryTreeState& t = BinaryTree;
  c->treeC = t.C;
  c->treeCount = t.TreeCount;
  c->treeDeleteMode = t.DeleteMode;
  c->treeQuietMode = t.QuietMode;
  CopyTree(t.TreeRoot, c->tree);

  c->textFileVars = BytesOf(TextFile);
  c->typedFileVars = BytesOf(TypedFile);
  // Only a file lesson owns its scratch file; elsewhere a file of that name
  // is none of the lesson's business.
  if (Shell.LessonNumber == 17) c->textFile = CopyFile(TextFile.F, kTextFileName);
  if (Shell.LessonNumber == 18) c->typedFile = CopyFile(TypedFile.F, kTypedFileName);
  return c;
}

bool LessonsCopyComplete(const LessonsCopy& c) {
  return !(c.textFile && c.textFile->notCopied) && !(c.typedFile && c.typedFile->notCopied);
}

void RestoreLessonsState(const LessonsCopy& c) {
  ForEachPlainBlock([&](int n, auto& v) { PutBytes(v, c.plain[n]); });

  LinkedListState& l = LinkedList;
  l.vars = c.listVars;
  l.Header = c.listHeader;
  l.NodeCount = c.listNodeCount;
  l.PValid = c.listPValid;
  // A node is known by the far address of its block. A block given back
  // since the copy is taken anew and lies elsewhere: every link to it (in
  // the nodes, in Header and in P) is turned to its new address, so that
  // no later block can come to lie at an address the list still uses.
  // A P that pointed at no node of the copy (garbage, or a node deleted
  // since) must not come to point at one: a node that would lie at P's
  // address is placed elsewhere.
  bool pAtNoNode = c.listVars.P != 0;
  for (const ListCellCopy& copy : c.listCells)
    if (copy.held && copy.address == c.listVars.P) pAtNoNode = false;
  std::vector<std::pair<FarAddress, FarAddress>> moved;
  for (int i = 0; i < kMaxListNodes; ++i) {
    ListNodeCell& cell = l.cells[i];
    const ListCellCopy& copy = c.listCells[i];
    cell.address = copy.address;
    if (!copy.held) {
      cell.block.Release();
      continue;
    }
    if (!cell.block && !cell.block.Allocate(kListNodeSize)) continue;
    if (pAtNoNode && FarAddressOf(cell.block.data()) == c.listVars.P) {
      HeapBlock elsewhere;  // taken while the old block still holds its place
      if (elsewhere.Allocate(kListNodeSize)) cell.block = std::move(elsewhere);
    }
    std::memcpy(cell.block.data(), copy.bytes.data(), kListNodeSize);
    const FarAddress now = FarAddressOf(cell.block.data());
    if (now != copy.address) moved.emplace_back(copy.address, now);
  }
  const auto remap = [&](FarAddress a) {
    for (const auto& [from, to] : moved)
      if (a == from) return to;
    return a;
  };
  if (!moved.empty()) {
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

  BinaryTreeState& t = BinaryTree;
  ResetBinaryTreeState();  // every live node given back
  t.C = c.treeC;
  t.DeleteMode = c.treeDeleteMode;
  t.QuietMode = c.treeQuietMode;
  std::size_t next = 0;
  if (!c.tree.empty()) BuildTree(c.tree, next, nullptr, t.TreeRoot);
  t.TreeCount = c.treeCount;

  const pascal::TextFileVar liveText = TextFile.F;
  const pascal::TypedFileVar liveTyped = TypedFile.F;
  PutBytes(TextFile, c.textFileVars);
  PutBytes(TypedFile, c.typedFileVars);
  if (c.textFile &&
      !RestoreFile(TextFile.F, liveText.handle, liveText.state.mode != kFileClosed, *c.textFile))
    ShowFileClosed();
  if (c.typedFile && !RestoreFile(TypedFile.F, liveTyped.handle,
                                  liveTyped.state.mode != kFileClosed, *c.typedFile))
    ShowFileClosed();
}
