#include "menu/menu.h"

#include <algorithm>

#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "screen/shellstate.h"
#include "screen/textutil.h"

MenuState Menus;

void ResetMenuState() { Menus = MenuState{}; }

namespace {

// The divider character of a lesson menu label.
constexpr char kDividerChar = '\xC4';
// The scroll arrows of the "Ещё." line.
constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// Interior width of the menu window: the item field and a blank each side.
int InteriorWidth(const Menu& menu) { return menu.width + 2; }

// Items are drawn only on the rows of the view.
bool Visible(const Menu& menu, int i) {
  return i >= 1 && i <= kMenuItemCount && i >= menu.top && i <= menu.bottom;
}

int ItemRow(const Menu& menu, int i) { return i - menu.top + 2; }

}  // namespace

void MenuClear(Menu& menu) {
  if (menu.window.state != 0) DisposeWindow(menu.window);
  menu = Menu{};
}

void ApplyMenuColours(Menu& menu) {
  menu.window.frameStyle = menu.lessonForm ? 0 : 1;
  menu.window.colours = ColourSet(kMenuColours);
}

void MenuInit(Menu& menu, int x, int y, int rows, bool lessonForm,
              std::string_view title, void (*hook)(), Menu* parent) {
  if (Shell.LessonBuilt) return;
  menu.x = Byte(x);
  menu.y = Byte(y);
  menu.window.title = title.empty() ? std::string() : Truncate(" " + std::string(title) + " ", 78);
  menu.rows = Byte(rows);
  menu.lessonForm = lessonForm;
  menu.hook = hook;
  menu.parent = parent;
  menu.current = 1;
  menu.top = 1;
  menu.count = 0;
  menu.hookDone = false;
  menu.width = Byte(std::max<std::size_t>(7, menu.window.title.size()));
  ApplyMenuColours(menu);
}

void MenuAddItem(Menu& menu, int n, std::string_view text, int kind, MenuTarget target) {
  if (Shell.LessonBuilt || n < 1 || n > kMenuItemCount) return;
  MenuItem& item = menu.Item(n);
  item.text = Truncate(text, kMenuItemTextLength);
  item.kind = Byte(kind);
  item.submenu = target.submenu;
  item.action = target.action;
}

void MenuPrepare(Menu& menu) {
  ApplyMenuColours(menu);

  int count = 0;
  int width = menu.width;
  for (const MenuItem& item : menu.items) {
    if (item.text.empty()) continue;
    ++count;
    width = std::max(width, static_cast<int>(item.text.size()));
  }
  menu.count = Byte(count);
  menu.width = Byte(width);

  if (menu.rows == 0 || menu.rows > menu.count) menu.rows = menu.count;
  menu.bottom = menu.rows;

  // Choosable items are padded to the field width. A label keeps its own
  // text, so that a lesson menu can centre it in its divider line.
  for (int i = 1; i <= menu.count; ++i) {
    MenuItem& item = menu.Item(i);
    if (item.HasTarget())
      item.text = PadRight(item.text, std::min(width, kMenuItemTextLength));
  }

  // Place the window on the screen: a root menu where it was asked for, a
  // submenu four columns right and two rows below its parent's window;
  // either is pushed left or up to stay inside the screen bounds.
  const int lastColumn = Windows.boundX2;
  const int lastRow = Windows.boundY2;
  const int rows = menu.rows;
  int x1, y1;
  if (const Menu* parent = menu.parent) {
    x1 = parent->x + width + 8 > lastColumn ? lastColumn - width - 3 : parent->x + 4;
    y1 = parent->y + rows + 6 > lastRow ? lastRow - rows - 3 : parent->y + 2;
  } else {
    x1 = menu.x + width + 4 > lastColumn ? lastColumn - width - 3 : menu.x;
    y1 = menu.y + rows + 4 > lastRow ? lastRow - rows - 3 : menu.y;
  }
  // A menu taller or wider than the screen keeps its top-left corner on it.
  x1 = std::max(x1, Windows.boundX1);
  y1 = std::max(y1, Windows.boundY1);

  menu.window.x1 = Byte(x1);
  menu.window.y1 = Byte(y1);
  menu.x = menu.window.x1;
  menu.y = menu.window.y1;
  menu.width = Byte(std::max<std::size_t>(menu.width, menu.window.title.size()));
  menu.window.x2 = Byte(x1 + menu.width + 3);
  menu.window.y2 = Byte(y1 + menu.rows + 3);
  menu.hookDone = false;
}

void DrawMenuItem(Menu& menu, int i) {
  if (!Visible(menu, i)) return;
  const MenuItem& item = menu.Item(i);
  const ColorSet& colours = menu.window.colours;
  const std::uint8_t attr = item.HasTarget() ? colours[kNormal] : colours[kLow];
  const int row = ItemRow(menu, i);
  const int iw = InteriorWidth(menu);

  if (!menu.lessonForm) {
    // A blank, the first letter in the low colour, the rest of the text.
    const std::string_view text = item.text;
    WriteWinAt(" ", 1, row, attr);
    WriteWinAt(PadRight(text.substr(0, 1), 1), 2, row, colours[kLow]);
    WriteWinAt(PadRight(std::string(text.substr(std::min<std::size_t>(1, text.size()))) + " ",
                        iw - 2),
               3, row, attr);
  } else if (item.HasTarget()) {
    WriteWinAt(PadRight(" " + item.text + " ", iw), 1, row, attr);
  } else {
    // A label: its text in the middle of a divider line.
    const int length = static_cast<int>(item.text.size());
    const int before = std::max(0, (iw - length) / 2);
    const int after = std::max(0, iw - length - before);
    const std::string line =
        std::string(static_cast<std::size_t>(before), kDividerChar) + item.text +
        std::string(static_cast<std::size_t>(after), kDividerChar);
    WriteWinAt(Truncate(line, kMenuItemTextLength), 1, row, colours[kLow]);
  }
}

void HighlightMenuItem(Menu& menu, int i) {
  if (!Visible(menu, i)) return;
  WriteWinAt(PadRight(" " + menu.Item(i).text + " ", InteriorWidth(menu)), 1,
             ItemRow(menu, i), menu.window.colours[kHigh]);
}

void DrawMoreLine(Menu& menu) {
  const int iw = InteriorWidth(menu);
  const bool above = menu.top != 1;
  const bool below = menu.bottom < menu.count;
  std::string line = PadRight(above || below ? "Ещё."_cp : std::string(), iw);
  std::uint8_t attr = menu.window.colours[kNormal];
  if (above || below) {
    if (above && iw >= 2) line[static_cast<std::size_t>(iw - 2)] = kUpArrow;
    if (below && iw >= 1) line[static_cast<std::size_t>(iw - 1)] = kDownArrow;
    attr = menu.window.colours[kInverse];
  }
  WriteCells(line, menu.x + 1, menu.y + menu.rows + 2, attr);
}

void DrawMenu(Menu& menu) {
  // A label is never left current.
  while (menu.current <= menu.count && !menu.Item(menu.current).HasTarget()) ++menu.current;
  // The view follows the current item.
  while (menu.current > menu.bottom) {
    ++menu.top;
    ++menu.bottom;
  }
  for (int i = menu.top; i <= menu.bottom; ++i) DrawMenuItem(menu, i);
  DrawMoreLine(menu);
  if (!menu.lessonForm) HighlightMenuItem(menu, menu.current);
}
