// MenuRun: shows a menu, moves the highlight on the cursor keys, opens
// submenus and returns to their parents, runs hooks and actions, and ends on
// Alt-X, or, for a lesson menu, as soon as a hot key is pending.
#include <algorithm>
#include <array>

#include "console/console.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace {

struct MenuLoop {
  Menu& root;
  Menu*& current;
  bool enterNew = true;  // the menu is being entered: hook and key bar due
  KeyCode key = 0;
};

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

bool Choosable(const Menu& m, int n) {
  return n >= 1 && n <= m.count && m.Item(n).HasTarget();
}

// A key of the menu: Latin letters in upper case; a hot key as LastHotKey.
KeyCode ReadMenuKey() {
  KeyCode k = GetKey();
  if (k >= 'a' && k <= 'z') k = static_cast<KeyCode>(k - 'a' + 'A');
  if (Keys.HotKeyHit) k = Keys.LastHotKey;
  return k;
}

// Runs the hook of a menu being entered, lays it out when needed, opens its
// window and draws it. False when a lesson menu is entered with a hot key
// pending: the loop then returns at once.
bool EnterMenu(MenuLoop& loop, Menu& m) {
  bool needDraw = m.count == 0;
  if (needDraw) MenuPrepare(m);
  if (loop.enterNew) {
    if (!m.hookDone && m.hook) {
      m.hook();
      if (m.count == 0) {
        MenuPrepare(m);
        needDraw = true;
      }
      m.hookDone = true;
    }
    if (!m.lessonForm) {
      ShowKeyBar(kMainMenuBar);
      loop.enterNew = false;
    } else if (Keys.HotKeyHit) {
      return false;
    }
  }
  OpenWindow(m.window);
  if (needDraw && !m.lessonForm) DrawMenu(m);
  loop.key = 0;
  if (m.lessonForm) HighlightMenuItem(m, m.current);
  return true;
}

void LeaveSubmenu(MenuLoop& loop, Menu& m) {
  if (loop.current == &loop.root || !m.parent) return;
  m.hookDone = false;
  CloseWindow();
  loop.current = m.parent;
  loop.key = 0;
}

// Alt-X: away from the root the screen is cleared and the windows of the
// path are released, so that the program ends on a clean screen.
void LeaveTree(MenuLoop& loop) {
  loop.enterNew = Windows.current != &loop.root.window;
  if (loop.current != &loop.root) {
    console::SetTextAttr(7);
    console::ResetWindow();
    console::ClearWindow();
    for (Menu* p = loop.current; p; p = p == &loop.root ? nullptr : p->parent) {
      p->count = 0;
      DisposeWindow(p->window);
    }
    Windows.count = 0;
    Windows.current = nullptr;
  }
  loop.key = 0;
}

// Opens and draws every menu from the root down to the one that was shown,
// after an action has cleared the screen or closed the menu windows.
void RebuildPath(MenuLoop& loop) {
  const WindowDesc* shown = &loop.current->window;
  loop.current = &loop.root;
  OpenWindow(loop.root.window);
  DrawMenu(loop.root);
  for (int depth = 0; Windows.current != shown && depth < kMaxOpenWindows; ++depth) {
    const Menu& m = *loop.current;
    if (!Choosable(m, m.current) || m.Item(m.current).kind != kSubmenuItem) break;
    loop.current = m.Item(m.current).submenu;
    OpenWindow(loop.current->window);
    DrawMenu(*loop.current);
  }
}

// Enter: a submenu is entered, an action run (a lesson statement is first
// echoed into the I/O window).
void ChooseItem(MenuLoop& loop, Menu& m) {
  if (!Choosable(m, m.current)) {
    loop.key = 0;
    return;
  }
  const MenuItem& item = m.Item(m.current);
  if (item.kind == kSubmenuItem) {
    loop.current = item.submenu;
    loop.key = 0;
  } else {
    void (*const action)() = item.action;
    if (m.lessonForm) {
      if (Menus.stepTaken) Menus.stepTaken();
      WindowDesc& io = Window(kIOWindow);
      if (io.x1 != 0) {
        OpenWindow(io);
        WriteWinLn(item.text + " ", io.colours[kNormal]);
      }
      action();
      if (Menus.stepDone) Menus.stepDone();
      OpenWindow(m.window);
    } else {
      action();
    }
    loop.key = Keys.LastHotKey;
    if (!Keys.HotKeyHit && Windows.current != &loop.current->window) RebuildPath(loop);
  }
  SetCursorShape(kHiddenCursorShape);
  loop.enterNew = !m.lessonForm;
}

void Home(Menu& m) {
  if (m.current == 1) return;
  DrawMenuItem(m, m.current);
  m.current = 1;
  if (m.top > 1) {
    m.top = 1;
    m.bottom = m.rows;
    DrawMenu(m);
  }
  HighlightMenuItem(m, m.current);
}

void End(Menu& m) {
  if (m.current == m.count) return;
  DrawMenuItem(m, m.current);
  m.current = m.count;
  if (m.bottom < m.count) {
    m.top = Byte(m.count - m.rows + 1);
    m.bottom = m.count;
    DrawMenu(m);
  }
  HighlightMenuItem(m, m.current);
}

void PageUp(Menu& m) {
  if (m.current == 1) return;
  DrawMenuItem(m, m.current);
  if (m.current == m.top) {
    m.current = Byte(std::max(1, m.current - m.rows));
    m.top = m.current;
    m.bottom = Byte(m.top + m.rows - 1);
    DrawMenu(m);
  } else {
    m.current = m.top;
  }
  HighlightMenuItem(m, m.current);
}

void PageDown(Menu& m) {
  if (m.current == m.count) return;
  DrawMenuItem(m, m.current);
  if (m.current == m.bottom) {
    m.current = Byte(std::min<int>(m.count, m.current + m.rows));
    m.bottom = m.current;
    m.top = Byte(m.bottom - m.rows + 1);
    DrawMenu(m);
  } else {
    m.current = m.bottom;
  }
  HighlightMenuItem(m, m.current);
}

// Up and Down step over labels. When the whole list is visible they wrap
// around; while it is scrolled they stop at its ends. A step that cannot
// move ends the search, so a label at an end of a scrolled list cannot hold
// the loop.
void LineUp(Menu& m) {
  DrawMenuItem(m, m.current);
  for (int steps = 0; steps <= kMenuItemCount; ++steps) {
    if (m.current != m.top) {
      --m.current;
    } else if (m.top == 1) {
      if (m.bottom != m.count) break;
      m.current = m.bottom;
    } else {
      --m.top;
      --m.bottom;
      --m.current;
      DrawMenu(m);
    }
    if (Choosable(m, m.current)) break;
  }
  HighlightMenuItem(m, m.current);
}

void LineDown(Menu& m) {
  DrawMenuItem(m, m.current);
  for (int steps = 0; steps <= kMenuItemCount; ++steps) {
    if (m.current != m.bottom) {
      ++m.current;
    } else if (m.current == m.count) {
      if (m.top != 1) break;
      m.current = 1;
    } else {
      ++m.top;
      ++m.bottom;
      ++m.current;
      DrawMenu(m);
    }
    if (Choosable(m, m.current)) break;
  }
  HighlightMenuItem(m, m.current);
}

// The next choosable item after `from` (wrapping) whose text begins with
// the letter; `from` itself when no other item does.
int FindLetter(const Menu& m, int from, KeyCode letter) {
  int j = from;
  do j = j % m.count + 1;
  while (j != from && !(Choosable(m, j) && static_cast<KeyCode>(m.Item(j).text[0]) == letter));
  return j;
}

// A letter moves the highlight to the next item that begins with it, and
// chooses that item at once when no other item begins with it.
void FirstLetter(MenuLoop& loop, Menu& m) {
  const KeyCode letter = loop.key;
  if (m.lessonForm || m.current > m.count) {
    loop.key = 0;
    return;
  }
  loop.enterNew = false;
  const int found = FindLetter(m, m.current, letter);
  if (!Choosable(m, found) || static_cast<KeyCode>(m.Item(found).text[0]) != letter) return;

  DrawMenuItem(m, m.current);
  m.current = Byte(found);
  const bool single = FindLetter(m, found, letter) == found;
  if (found < m.top) {
    m.top = m.current;
    m.bottom = Byte(m.top + m.rows - 1);
    DrawMenu(m);
  } else if (found > m.bottom) {
    m.bottom = m.current;
    m.top = Byte(m.bottom - m.rows + 1);
    DrawMenu(m);
  }
  HighlightMenuItem(m, m.current);
  if (single) {
    loop.key = kKeyEnter;
    loop.enterNew = true;
  } else {
    loop.key = 0;
  }
}

void HandleKey(MenuLoop& loop, Menu& m) {
  switch (loop.key) {
    case kKeyEsc: LeaveSubmenu(loop, m); break;
    case kKeyAltX: LeaveTree(loop); break;
    case kKeyEnter: ChooseItem(loop, m); break;
    case kKeyHome: Home(m); break;
    case kKeyEnd: End(m); break;
    case kKeyPgUp: PageUp(m); break;
    case kKeyPgDn: PageDown(m); break;
    case kKeyUp: LineUp(m); break;
    case kKeyDown: LineDown(m); break;
    case kKeyAltP:
      loop.key = m.lessonForm && Menus.predict && Menus.predict() ? kKeyEnter : 0;
      break;
    case kKeyBackspace:
      if (!m.lessonForm) break;
      if (Menus.stepBack) Menus.stepBack();
      loop.key = 0;
      break;
    default:
      if (loop.key >= 'A' && loop.key <= 'Z') FirstLetter(loop, m);
      break;
  }
}

// The item of parent that opens child, or 0.
int ItemLeadingTo(const Menu& parent, const Menu* child) {
  for (int i = 1; i <= parent.count; ++i)
    if (Choosable(parent, i) && parent.Item(i).kind == kSubmenuItem && parent.Item(i).submenu == child)
      return i;
  return 0;
}

// Enters every menu from the root down to the parent of openAt, each with
// the item that leads on highlighted; openAt itself is entered by the loop.
void OpenPathTo(MenuLoop& loop, Menu& openAt) {
  std::array<Menu*, kMaxOpenWindows> path{};
  std::size_t depth = 0;
  Menu* m = &openAt;
  while (m != &loop.root) {
    if (!m || !m->parent || m->lessonForm || depth == path.size()) return;  // not below the root
    path[depth++] = m;
    m = m->parent;
  }
  for (std::size_t i = depth; i > 0; --i) {
    Menu& parent = i == depth ? loop.root : *path[i];
    loop.enterNew = true;
    EnterMenu(loop, parent);
    const int item = ItemLeadingTo(parent, path[i - 1]);
    if (item == 0) return;
    if (parent.current != item) {
      DrawMenuItem(parent, parent.current);
      parent.current = static_cast<std::uint8_t>(item);
      DrawMenu(parent);
    }
    loop.current = path[i - 1];
  }
  loop.enterNew = true;
}

}  // namespace

void MenuRun(Menu& root, Menu*& current, Menu* openAt) {
  SetCursorShape(kHiddenCursorShape);
  current = &root;
  MenuLoop loop{root, current};
  if (openAt) OpenPathTo(loop, *openAt);
  for (;;) {
    Menu& m = *current;
    if (!EnterMenu(loop, m)) return;
    loop.key = ReadMenuKey();
    for (;;) {
      HandleKey(loop, m);
      if (Keys.HotKeyHit && m.lessonForm) {
        DrawMenuItem(m, m.current);
        return;
      }
      if (loop.key == kKeyEnter || loop.key == kKeyAltX) continue;
      if (loop.key == 0) break;
      loop.key = ReadMenuKey();
    }
    if (Keys.LastHotKey == kKeyAltX) {
      SetCursorShape(Screen.startupCursorShape);
      return;
    }
  }
}
