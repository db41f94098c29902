#include "shell/modes.h"

#include <array>

#include "console/console.h"
#include "runtime/cp866.h"
#include "menu/menu.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "screen/windowstack.h"
#include "shell/menutree.h"

const std::string kColourAttributeItems[6] = {
    "Цвет бордюра"_cp,     "Цвет Титула"_cp,  "Неяркий   текст"_cp,
    "Обычн.Текст"_cp,      "Выделенный текст"_cp, "Негативный  "_cp};

void RefreshModeItems() {
  ModesMenu.Item(2).text = console::SnowWait() ? "Ждать снега         Да "_cp
                                                     : "Ждать снега         Нет"_cp;
  ModesMenu.Item(3).text = ShowHexBin() ? "Шест./Дв. значения Показ"_cp
                                        : "Шест./Дв. значения  Нет "_cp;
}

void ToggleSnowWait() {
  if (!Screen.colourAdapter) return;
  console::SetSnowWait(!console::SnowWait());
  RefreshModeItems();
  DrawMenu(ModesMenu);
}

void ToggleHexBin() {
  SetShowHexBin(!ShowHexBin());
  RefreshModeItems();
  DrawMenu(ModesMenu);
}

void SetAttributeMenuTitle() {
  Menu& m = ColourAttributeMenu;
  if (m.window.state == 1) return;
  m.count = 0;
  m.width = 0;
  m.window.title =
      " " + TrimRight(ColourTargetMenu.Item(ColourTargetMenu.current).text) + " ";
  DisposeWindow(m.window);
}

namespace {

constexpr int kPaletteX1 = 1, kPaletteY1 = 3;

struct ColourPicker {
  WindowDesc palette;
  WindowDesc sample;
  int attribute = 1;  // 1..6: the byte of the sample's colours being edited
  int g = 0, f = 0;   // palette column (background) and row (foreground)
  std::array<std::uint8_t, 2 * 15> underCursor{};  // cells under the box
};

// The picker's two windows are static records, like every window of the
// program, so that they outlive any stop in the middle of the picker.
ColourPicker Picker;

// Attribute of a part of the palette cursor that lies over palette cell
// (column, row): white on that column's background, or the palette
// window's own colour outside the palette.
std::uint8_t CursorPartAttr(int column, int row) {
  if (column < 0 || column > 7 || row < 0 || row > 15) return 0x0F;
  return static_cast<std::uint8_t>(column * 16 + 15);
}

// The screen cells of the cursor box: 3 rows by 5 cells around the cell.
int BoxColumn(const ColourPicker& p) { return kPaletteX1 + 3 * p.g + 1; }
int BoxRow(const ColourPicker& p) { return kPaletteY1 + p.f + 1; }

void SaveUnderCursor(ColourPicker& p) {
  for (int r = 0; r < 3; ++r)
    CopyFromScreen(CellOffset(BoxColumn(p), BoxRow(p) + r), &p.underCursor[r * 10], 10);
}

void RemoveCursor(const ColourPicker& p) {
  for (int r = 0; r < 3; ++r)
    CopyToScreen(&p.underCursor[r * 10], CellOffset(BoxColumn(p), BoxRow(p) + r), 10);
}

void DrawCursor(ColourPicker& p) {
  SaveUnderCursor(p);
  const int x = BoxColumn(p), y = BoxRow(p);
  const auto left = [&](int row) { return CursorPartAttr(p.g - 1, row); };
  const auto mid = [&](int row) { return CursorPartAttr(p.g, row); };
  const auto right = [&](int row) { return CursorPartAttr(p.g + 1, row); };
  WriteCells("\xDA", x, y, left(p.f - 1));
  WriteCells("\xC4\xC4\xC4", x + 1, y, mid(p.f - 1));
  WriteCells("\xBF", x + 4, y, right(p.f - 1));
  WriteCells("\xB3", x, y + 1, left(p.f));
  WriteCells("\xB3", x + 4, y + 1, right(p.f));
  WriteCells("\xC0", x, y + 2, left(p.f + 1));
  WriteCells("\xC4\xC4\xC4", x + 1, y + 2, mid(p.f + 1));
  WriteCells("\xD9", x + 4, y + 2, right(p.f + 1));
}

void OpenPalette(ColourPicker& p) {
  WindowInit(p.palette, kPaletteX1, kPaletteY1, 29, 22, 1, 0x0F, 0x0F, 0x0F, 0x0F,
             0x0F, 0x0F, " " + TrimRight(kColourAttributeItems[p.attribute - 1]) + " ");
  OpenWindow(p.palette);
  for (int f = 0; f < 16; ++f)
    for (int g = 0; g < 8; ++g)
      WriteWinAt(" x ", 3 * g + 2, f + 2, static_cast<std::uint8_t>(g * 16 + f));
}

// The sample window shows a window of the target as it will look; each
// pass redraws only the part that shows the attribute being edited.
void DrawSample(ColourPicker& p, bool whole) {
  WindowDesc& s = p.sample;
  OpenWindow(s);
  const int itemWidth = ColourAttributeMenu.width;
  const auto text = [&](int item, int row) {
    WriteWinAt(PadRight(kColourAttributeItems[item - 1], itemWidth), 2, row,
               s.colours[item - 1]);
  };
  if (whole) {
    ClearWindow();
    for (int item = 3; item <= 6; ++item) text(item, 2 * (item - 2));
    return;
  }
  if (p.attribute == 1) {
    DrawFrame();
  } else if (p.attribute == 2) {
    const std::string t = Truncate(s.title, s.width - 2);
    WriteCells(t, s.x1 + (s.width - static_cast<int>(t.size())) / 2, s.y1,
               s.colours[kTitle]);
  } else {
    text(p.attribute, 2 * (p.attribute - 2));
  }
}

// The menus on screen drawn again in new menu colours: the whole path from
// the main menu down to the attribute menu is laid out anew.
void RebuildMenusInNewColours() {
  for (Menu* m : {&ElementsMenu, &ScreensSoundsMenu, &OtherTopicsMenu}) {
    m->count = 0;
    DisposeWindow(m->window);
  }
  ScrollRect(0, 0, 1, 1, 80, 24, 7);
  for (Menu* m = CurrentMenu; m; m = m->parent) {
    m->count = 0;
    DisposeWindow(m->window);
  }
  EmptyWindowStack();
  Menu* m = &MainMenu;
  while (true) {
    MenuPrepare(*m);
    OpenWindow(m->window);
    DrawMenu(*m);
    m->hookDone = true;
    if (m == &ColourAttributeMenu) break;
    m = m->Item(m->current).submenu;
  }
}

}  // namespace

void PickColour() {
  const int target = ColourTargetMenu.current;
  ColourPicker& p = Picker;
  p = ColourPicker{};
  p.attribute = ColourAttributeMenu.current;
  const ColourTableData kept = ColorTable();

  OpenPalette(p);
  const ColorSet& set = ColourSet(target);
  WindowInit(p.sample, 33, 10, 72, 20, 1, set[kBorder], set[kTitle], set[kLow],
             set[kNormal], set[kHigh], set[kInverse], ColourAttributeMenu.window.title);
  ShowKeyBar(kColourSetupBar);
  OpenWindow(p.sample);

  const std::uint8_t v = p.sample.colours[p.attribute - 1];
  p.f = v % 16;
  p.g = (v / 16) % 8;
  const HotKeySet keys{kKeyPgUp, kKeyPgDn, kKeyUp, kKeyDown, kKeyLeft, kKeyRight,
                       kKeyEsc, kKeyEnter};
  bool first = true;
  KeyCode key = 0;
  while (true) {
    DrawCursor(p);
    p.sample.colours[p.attribute - 1] = static_cast<std::uint8_t>(p.g * 16 + p.f);
    DrawSample(p, first);
    first = false;
    key = GetKeyFrom(keys);
    if (!Keys.HotKeyHit) {
      switch (key) {
        case kKeyUp: RemoveCursor(p); p.f = (p.f + 15) % 16; break;
        case kKeyDown: RemoveCursor(p); p.f = (p.f + 1) % 16; break;
        case kKeyLeft: RemoveCursor(p); p.g = (p.g + 7) % 8; break;
        case kKeyRight: RemoveCursor(p); p.g = (p.g + 1) % 8; break;
        case kKeyPgUp:
        case kKeyPgDn: RemoveCursor(p); p.f = (p.f + 8) % 16; break;
        default: break;
      }
    }
    if (key == kKeyEnter && !Keys.HotKeyHit) break;
    const KeyCode hot = Keys.LastHotKey;
    if (hot == kKeyEsc || hot == kKeyAltX || hot == kKeyF10) break;
  }

  if (key == kKeyEnter && !Keys.HotKeyHit) {
    ColourSet(target) = p.sample.colours;
    ApplyColours();
    if (target == kMenuColours && p.attribute != 6) {
      RebuildMenusInNewColours();
    } else {
      CloseWindow();
      CloseWindow();
    }
  } else {
    ColorTable() = kept;
    CloseWindow();
    CloseWindow();
  }
  DisposeWindow(p.sample);
  DisposeWindow(p.palette);
  if (Keys.LastHotKey == kKeyEsc) {
    Keys.HotKeyHit = false;
    Keys.LastHotKey = 0;
  }
}
