#include "lesson/snapshot.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/input.h"
#include "lesson/listing.h"
#include "lesson/msgbox.h"
#include "lesson/stackview.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/random.h"
#include "screen/windows.h"
#include "screen/shellstate.h"

namespace {

LessonsStateCopier Copier;

// A menu record's fields without its window (the statement menu's window is
// copied with the other lesson windows).
struct MenuFields {
  std::uint8_t x = 0, y = 0;
  bool lessonForm = false;
  std::array<MenuItem, kMenuItemCount> items{};
  void (*hook)() = nullptr;
  bool hookDone = false;
  std::uint8_t top = 0, bottom = 0, count = 0, rows = 0, width = 0, current = 0;
  Menu* parent = nullptr;
};

// Copies those fields, either way: from the menu into a copy or back.
template <typename To, typename From>
void CopyMenuFields(To& to, const From& from) {
  to.x = from.x;
  to.y = from.y;
  to.lessonForm = from.lessonForm;
  to.items = from.items;
  to.hook = from.hook;
  to.hookDone = from.hookDone;
  to.top = from.top;
  to.bottom = from.bottom;
  to.count = from.count;
  to.rows = from.rows;
  to.width = from.width;
  to.current = from.current;
  to.parent = from.parent;
}

// A window record without its buffer, and the buffer's bytes.
struct WindowCopy {
  std::uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, frameStyle = 0;
  ColorSet colours{};
  std::string title;
  std::uint8_t state = 0, width = 0, height = 0;
  std::uint16_t bufferSize = 0;
  std::uint8_t cursorX = 0, cursorY = 0, savedCursorX = 0, savedCursorY = 0;
  std::uint8_t stackLevel = 0;
  bool held = false;
  std::vector<std::uint8_t> bytes;
};

WindowCopy CopyWindow(const WindowDesc& w) {
  WindowCopy c{w.x1, w.y1, w.x2, w.y2, w.frameStyle, w.colours, w.title, w.state,
               w.width, w.height, w.bufferSize, w.cursorX, w.cursorY, w.savedCursorX,
               w.savedCursorY, w.stackLevel, static_cast<bool>(w.buffer), {}};
  if (c.held) c.bytes.assign(w.buffer.data(), w.buffer.data() + w.buffer.size());
  return c;
}

// Gives the change in the number of buffers the windows hold.
int RestoreWindow(WindowDesc& w, const WindowCopy& c) {
  w.x1 = c.x1; w.y1 = c.y1; w.x2 = c.x2; w.y2 = c.y2;
  w.frameStyle = c.frameStyle;
  w.colours = c.colours;
  w.title = c.title;
  w.state = c.state; w.width = c.width; w.height = c.height;
  w.bufferSize = c.bufferSize;
  w.cursorX = c.cursorX; w.cursorY = c.cursorY;
  w.savedCursorX = c.savedCursorX; w.savedCursorY = c.savedCursorY;
  w.stackLevel = c.stackLevel;
  const bool had = static_cast<bool>(w.buffer);
  if (!c.held) {
    w.buffer.Release();
    return had ? -1 : 0;
  }
  if (w.buffer.size() != c.bytes.size() && !w.buffer.Allocate(c.bytes.size())) return had ? -1 : 0;
  std::memcpy(w.buffer.data(), c.bytes.data(), c.bytes.size());
  return had ? 0 : 1;
}

// The windows a lesson opens, closes and writes into; the help and
// questions windows and the menus of the main tree are no part of it.
constexpr WindowNumber kLessonWindows[] = {kMainWindow, kLeftWindow,  kSourceWindow, kIOWindow,
                                           kDataWindow, kErrorWindow, kMessageWindow};

std::vector<WindowDesc*> LessonWindowRecords() {
  std::vector<WindowDesc*> records;
  for (WindowNumber n : kLessonWindows) records.push_back(&Window(n));
  records.push_back(&LessonMenu.window);
  records.push_back(&MsgBox.spareBox);
  return records;
}

}  // namespace

struct LessonSnapshot {
  // The screen and the console.
  console::ScreenState screen;
  // The window manager.
  std::array<WindowDesc*, kMaxOpenWindows + 1> stack{};
  int count = 0;
  WindowDesc* current = nullptr;
  std::uint8_t lowColour = 0, normalColour = 0, highColour = 0, inverseColour = 0;
  std::vector<WindowCopy> windows;
  // The statement menu, without its window.
  MenuFields menu;
  // The message boxes, the lesson framework's tables, the value input.
  bool spareCurrent = false;
  std::uint16_t boxCursorShape = 0;
  VarTableState varTable;
  ListingState listing;
  StackViewState stackView;
  InputState input;
  RandomState random;
  bool lessonBuilt = false;
  std::shared_ptr<const void> lessons;
};

std::shared_ptr<const LessonSnapshot> CaptureLesson() {
  auto s = std::make_shared<LessonSnapshot>();
  s->screen = console::TakeScreenState();

  s->stack = Windows.stack;
  s->count = Windows.count;
  s->current = Windows.current;
  s->lowColour = Windows.lowColour;
  s->normalColour = Windows.normalColour;
  s->highColour = Windows.highColour;
  s->inverseColour = Windows.inverseColour;
  for (const WindowDesc* w : LessonWindowRecords()) s->windows.push_back(CopyWindow(*w));

  const Menu& m = LessonMenu;
  CopyMenuFields(s->menu, m);

  s->spareCurrent = MsgBox.spareCurrent;
  s->boxCursorShape = MsgBox.savedCursorShape;
  s->varTable = VarTable;
  s->listing = Listing;
  s->stackView = StackView;
  s->input = Input;
  s->random = RandSeed;
  s->lessonBuilt = Shell.LessonBuilt;
  if (Copier.copy) s->lessons = Copier.copy();
  return s;
}

void RestoreLesson(const LessonSnapshot& s) {
  console::PutScreenState(s.screen);

  Windows.stack = s.stack;
  Windows.count = s.count;
  Windows.current = s.current;
  Windows.lowColour = s.lowColour;
  Windows.normalColour = s.normalColour;
  Windows.highColour = s.highColour;
  Windows.inverseColour = s.inverseColour;
  const std::vector<WindowDesc*> records = LessonWindowRecords();
  int buffers = Windows.allocatedBuffers;
  for (std::size_t i = 0; i < records.size() && i < s.windows.size(); ++i)
    buffers += RestoreWindow(*records[i], s.windows[i]);
  Windows.allocatedBuffers = buffers > 0 ? buffers : 0;

  Menu& m = LessonMenu;
  CopyMenuFields(m, s.menu);

  MsgBox.spareCurrent = s.spareCurrent;
  MsgBox.savedCursorShape = s.boxCursorShape;
  VarTable = s.varTable;
  Listing = s.listing;
  StackView = s.stackView;
  Input = s.input;
  RandSeed = s.random;
  Shell.LessonBuilt = s.lessonBuilt;
  if (s.lessons && Copier.restore) Copier.restore(s.lessons.get());
}

bool SnapshotComplete(const LessonSnapshot& s) {
  return !s.lessons || !Copier.complete || Copier.complete(s.lessons.get());
}

void InstallLessonsStateCopier(LessonsStateCopier copier) { Copier = copier; }
