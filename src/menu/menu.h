// Menus: a vertical list of up to 25 items in its own window, each item
// opening a submenu or running an action. Drop-down menus (the main tree)
// are framed and placed right of and below their parent; lesson statement
// menus (the shared LessonMenu) have no frame and may hold label items that
// divide the list into groups. This header gives the records, how a menu is
// filled, laid out and drawn, and MenuRun, the loop that runs a menu tree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/windows.h"

struct Menu;

inline constexpr int kMenuItemCount = 25;
inline constexpr int kMenuItemTextLength = 27;

enum MenuItemKind : std::uint8_t { kSubmenuItem = 0, kActionItem = 1 };

// What choosing an item leads to: a submenu (kind 0) or an action (kind 1);
// nothing for a label.
struct MenuTarget {
  Menu* submenu = nullptr;
  void (*action)() = nullptr;
  MenuTarget() = default;
  MenuTarget(std::nullptr_t) {}
  MenuTarget(Menu* m) : submenu(m) {}
  MenuTarget(void (*a)()) : action(a) {}
};

struct MenuItem {
  std::string text;                // up to 27 characters; empty = free slot
  std::uint8_t kind = kSubmenuItem;
  Menu* submenu = nullptr;         // target of a submenu item
  void (*action)() = nullptr;      // target of an action item
  // An item without the target its kind names is a label: shown in the low
  // colour, never chosen, stepped over by Up and Down.
  bool HasTarget() const {
    return kind == kSubmenuItem ? submenu != nullptr : action != nullptr;
  }
};

struct Menu {
  std::uint8_t x = 0;           // left column; after layout the window's x1
  std::uint8_t y = 0;           // top row; after layout the window's y1
  bool lessonForm = false;      // false: drop-down menu; true: lesson menu
  std::array<MenuItem, kMenuItemCount> items{};  // items 1..25, see Item()
  void (*hook)() = nullptr;     // run when the menu is entered
  bool hookDone = false;        // the hook has run for the present visit
  std::uint8_t top = 0;         // first visible item
  std::uint8_t bottom = 0;      // last visible item
  std::uint8_t count = 0;       // items with text; 0 = not laid out yet
  std::uint8_t rows = 0;        // visible item rows (0 = all items)
  std::uint8_t width = 0;       // width of the item field
  std::uint8_t current = 0;     // highlighted item
  Menu* parent = nullptr;       // where Esc returns to
  WindowDesc window;            // the menu's own window

  // Items are numbered from 1.
  MenuItem& Item(int n) { return items[static_cast<std::size_t>(n - 1)]; }
  const MenuItem& Item(int n) const { return items[static_cast<std::size_t>(n - 1)]; }
};

// The one menu record that every lesson fills with its statements.
struct MenuState {
  Menu LessonMenu;
  // Installed by the lesson run: a statement of a lesson menu is about to
  // be carried out; Backspace in a lesson menu (the last step taken back).
  void (*stepTaken)() = nullptr;
  void (*stepBack)() = nullptr;
  // The statement has been carried out.
  void (*stepDone)() = nullptr;
  // Alt-P in a lesson menu: the learner's guess for the highlighted
  // statement; true when the statement is to be carried out now.
  bool (*predict)() = nullptr;
};
extern MenuState Menus;

void ResetMenuState();

inline Menu& LessonMenu = Menus.LessonMenu;
// The number of the statement chosen in the lesson menu.
inline std::uint8_t& SelectedItem = Menus.LessonMenu.current;

// Every field back to zero (a window buffer the menu holds is released).
void MenuClear(Menu& menu);
// Both do nothing while the lesson screen is built (Shell.LessonBuilt), so
// that a restarted lesson finds its menu as it was.
void MenuInit(Menu& menu, int x, int y, int rows, bool lessonForm,
              std::string_view title, void (*hook)(), Menu* parent);
void MenuAddItem(Menu& menu, int n, std::string_view text, int kind, MenuTarget target);
// Counts the items, pads their texts and places and sizes the window.
void MenuPrepare(Menu& menu);
// Frame style and colour set of the menu window.
void ApplyMenuColours(Menu& menu);

// Drawing into the menu's window, which must be the current window.
void DrawMenu(Menu& menu);
void DrawMenuItem(Menu& menu, int i);
void HighlightMenuItem(Menu& menu, int i);
void DrawMoreLine(Menu& menu);

// Runs a menu tree from root until Alt-X (or an item that raises it); a
// lesson menu returns as soon as a hot key is pending. current always
// designates the menu being shown. With openAt, a menu below the root, the
// menus from the root down to it are entered first (each parent's current
// item made the one that leads there), so that the loop begins in it.
void MenuRun(Menu& root, Menu*& current, Menu* openAt = nullptr);
