// The modes menu: its toggles and the colour picker on the palette.
#include <vector>

#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell/settingsblock.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::RowText;

class ModesScenario : public ShellScenario {
 protected:
  void ToModesMenu() {
    Press({kScanDown, kScanDown, kScanDown});
    Enter();
  }
  // From the start window into the picker for colour target t, attribute a.
  void ToPicker(int target, int attribute) {
    ToModesMenu();
    Enter();
    for (int i = 1; i < target; ++i) Press({kScanDown});
    Enter();
    for (int i = 1; i < attribute; ++i) Press({kScanDown});
    Enter();
  }
};

TEST_F(ModesScenario, ItemsShowTheFlagsAndTheTogglesChangeThem) {
  ToModesMenu();
  Check([] {
    EXPECT_EQ(RowText(7, 19, 42), "Ждать снега         Да  ");
    EXPECT_EQ(RowText(8, 19, 42), "Шест./Дв. значения  Нет ");
  });
  Press({kScanDown, kScanDown});
  Enter();
  Check([] {
    EXPECT_TRUE(ShowHexBin());
    EXPECT_EQ(RowText(8, 19, 42), "Шест./Дв. значения Показ");
  });
  Press({kScanUp});
  Enter();
  Check([] {
    EXPECT_FALSE(console::Console.snowWait);
    EXPECT_EQ(RowText(7, 19, 42), "Ждать снега         Нет ");
  });
  // Leaving and entering again shows the flags, not older texts.
  Esc();
  Enter();
  Check([] {
    EXPECT_EQ(RowText(7, 19, 42), "Ждать снега         Нет ");
    EXPECT_EQ(RowText(8, 19, 42), "Шест./Дв. значения Показ");
  });
  Run();
}

TEST_F(ModesScenario, TheFiveItemsFitTheMenuAndProgressIsTheLast) {
  ToModesMenu();
  Press({kScanEnd});
  Check([] {
    // Rows 4..12: the frame, a blank row, five items, the "Ещё." row, the frame.
    EXPECT_EQ(RowText(4, 17, 44), "┌──────── Режимы  ─────────┐");
    const char* const items[] = {"Устан.  Цветов          ", "Ждать снега         Да  ",
                                 "Шест./Дв. значения  Нет ", "Сохр.режимов            ",
                                 "Успехи                  "};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RowText(6 + i, 19, 42), items[i]) << i;
    EXPECT_EQ(RowText(11, 17, 44), "│                          │");
    EXPECT_EQ(RowText(12, 17, 44), "└──────────────────────────┘");
    const std::uint8_t high = ColourSet(kMenuColours)[kHigh];
    for (int column = 18; column <= 43; ++column) EXPECT_EQ(AttrAt(column, 10), high) << column;
    EXPECT_EQ(AttrAt(19, 9), ColourSet(kMenuColours)[kLow]) << "the first letter is dim";
  });
  Run();
}

TEST_F(ModesScenario, F1OnTheProgressPageOpensItsHelpAndEscComesBack) {
  ToModesMenu();
  Press({kScanEnd});
  Enter();
  Press({kScanF1});
  Check([] {
    EXPECT_EQ(RowText(2, 3, 17), "Страница Успехи");
    EXPECT_EQ(Keys.currentNumber, 2);
    EXPECT_FALSE(Keys.current.Has(kKeyF10));
  });
  Esc();
  Check([] {
    EXPECT_NE(RowText(1).find("Успехи"), std::string::npos);
    EXPECT_NE(RowText(25).find("Del-Стереть"), std::string::npos) << RowText(25);
  });
  Esc();
  Check([] {
    EXPECT_EQ(CurrentMenu, &ModesMenu);
    EXPECT_EQ(RowText(10, 19, 42), "Успехи                  ");
  });
  Run();
}

TEST_F(ModesScenario, SnowWaitCannotChangeOnAMonochromeAdapter) {
  host.SetVideoMode(7);
  ToModesMenu();
  Press({kScanDown});
  Enter();
  Check([] {
    // The saved snow wait (on) was taken at start-up; it cannot change here.
    EXPECT_TRUE(console::Console.snowWait);
    EXPECT_EQ(RowText(7, 19, 42), "Ждать снега         Да  ");
  });
  Run();
}

struct PickCase {
  int target, attribute;
  std::vector<Scan> moves;
  std::uint8_t result;
};
// The keys of a case by name: "Up", "PgDn" ...
std::string KeyNames(const std::vector<Scan>& keys) {
  std::string text;
  for (Scan k : keys) {
    switch (k) {
      case kScanUp: text += "Up"; break;
      case kScanDown: text += "Down"; break;
      case kScanLeft: text += "Left"; break;
      case kScanRight: text += "Right"; break;
      case kScanPgUp: text += "PgUp"; break;
      case kScanPgDn: text += "PgDn"; break;
      case kScanHome: text += "Home"; break;
      case kScanEnd: text += "End"; break;
      default: text += "Scan" + std::to_string(static_cast<int>(k)); break;
    }
  }
  return text.empty() ? "None" : text;
}
std::string CaseName(const PickCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Target", Number(c.target), "_Attribute", Number(c.attribute), "_Keys", KeyNames(c.moves)});
}
void PrintTo(const PickCase& c, std::ostream* os) { *os << CaseName(c); }

class PaletteMoves : public ModesScenario,
                     public testing::WithParamInterface<PickCase> {};

TEST_P(PaletteMoves, EnterKeepsTheColourReached) {
  const PickCase& c = GetParam();
  ToPicker(c.target, c.attribute);
  for (Scan s : c.moves) Press({s});
  Enter();
  Check([c] {
    EXPECT_EQ(ColourSet(c.target)[c.attribute - 1], c.result);
    if (c.target <= 10) {
      EXPECT_EQ(Windows.table[c.target - 1].colours[c.attribute - 1], c.result);
    }
    EXPECT_EQ(CurrentMenu, &ColourAttributeMenu);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaletteMoves,
    testing::Values(
        PickCase{1, 1, {kScanUp}, 0x0A},                  // one up
        PickCase{1, 3, {kScanUp}, 0x3F},                  // foreground 0 wraps to 15
        PickCase{1, 4, {kScanDown}, 0x30},                // 15 wraps to 0
        PickCase{3, 6, {kScanRight}, 0x00},               // background 7 wraps to 0
        PickCase{1, 1, {kScanLeft}, 0x7B},                // background 0 wraps to 7
        PickCase{5, 1, {kScanPgDn}, 0x53},                // the other intensity
        PickCase{5, 1, {kScanPgDn, kScanPgUp}, 0x5B},     // and back
        PickCase{2, 5, {}, 0x0E}),
    testnames::ByCaseName<PickCase>);                       // unchanged

TEST_F(ModesScenario, EscAndAltXLeaveTheColourTableAsItWas) {
  const ColourTableData before = kDeliveredColourTable;
  ToPicker(4, 2);
  Press({kScanUp, kScanLeft, kScanPgDn});
  Check([] {
    // The moves show only in the sample window (its title row, 33..72).
    EXPECT_EQ(Windows.count, 6);
  });
  Esc();
  Check([before] {
    EXPECT_EQ(ColorTable(), before);
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(CurrentMenu, &ColourAttributeMenu);
    EXPECT_EQ(Windows.count, 4);
  });
  Enter();
  Press({kScanDown});
  Press({kScanAltX});
  Run(false);
  EXPECT_EQ(ColorTable(), before);
}

TEST_F(ModesScenario, PaletteShowsEveryAttributeAndItsCursor) {
  ToPicker(1, 3);  // low colour of the help window: 30h
  Press({kScanLeft, kScanLeft, kScanLeft});
  Check([] {
    // Palette window 1..29 x 3..22; cell (g, f) at window column 3g + 2,
    // row f + 2 in attribute g * 16 + f.
    EXPECT_EQ(RowText(3 + 9 + 2, 1 + 3 * 5 + 2, 1 + 3 * 5 + 4), " x ");
    EXPECT_EQ(AttrAt(1 + 3 * 5 + 3, 14), 5 * 16 + 9);
    // The cursor on foreground 0, background 0: a 3 x 5 box from column 2,
    // row 4; its top row and left side lie outside the palette (0Fh), its
    // right side over background 1.
    EXPECT_EQ(RowText(4, 2, 6), "┌───┐");
    EXPECT_EQ(RowText(5, 2, 6), "│ x │");
    EXPECT_EQ(RowText(6, 2, 6), "└───┘");
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(AttrAt(c, 4), 0x0F) << c;
    EXPECT_EQ(AttrAt(2, 5), 0x0F);
    EXPECT_EQ(AttrAt(6, 5), 0x1F);
    EXPECT_EQ(AttrAt(3, 6), 0x0F);
    EXPECT_EQ(AttrAt(6, 6), 0x1F);
    EXPECT_EQ(AttrAt(3, 5), 0x00);  // the cell's own text stays
    // The sample window shows the target's texts.
    EXPECT_EQ(RowText(11, 34, 34), " ");
    EXPECT_EQ(RowText(12, 35, 49), "Неяркий   текст");
    EXPECT_EQ(AttrAt(35, 12), 0x00);
  });
  Press({kScanRight});
  Check([] {
    // Moving puts back what lay under the old box.
    EXPECT_EQ(RowText(4, 2, 2), " ");
    EXPECT_EQ(AttrAt(2, 5), 0x0F);
    EXPECT_EQ(RowText(4, 5, 9), "┌───┐");
    EXPECT_EQ(AttrAt(35, 12), 0x10);
  });
  Esc();
  Run();
}

TEST_F(ModesScenario, MenuColourChangeRedrawsThePathAtOnce) {
  ToPicker(11, 1);  // border of the menus: 1Fh
  Press({kScanDown});
  Enter();
  Check([] {
    EXPECT_EQ(ColourSet(kMenuColours)[kBorder], 0x10);
    // Every menu on the path is on screen again in the new border colour,
    // the picker's windows are gone.
    ASSERT_EQ(Windows.count, 4);
    for (Menu* m : {&MainMenu, &ModesMenu, &ColourTargetMenu, &ColourAttributeMenu}) {
      EXPECT_EQ(AttrAt(m->window.x1, m->window.y1), 0x10) << m->window.title;
      EXPECT_EQ(m->window.state, 1);
    }
    EXPECT_EQ(Windows.current, &ColourAttributeMenu.window);
    EXPECT_EQ(RowText(2, 13, 35), "┌───── Глав.Меню ─────┐");
  });
  // The other menus take the new colours at their next layout.
  Esc();
  Esc();
  Esc();
  Press({kScanHome});
  Enter();
  Check([] { EXPECT_EQ(AttrAt(17, 3), 0x10); });
  Run();
}

TEST_F(ModesScenario, MenuInverseColourChangeLeavesTheMenusAsTheyWere) {
  ToPicker(11, 6);
  Check([] { EXPECT_EQ(ColourAttributeMenu.count, 6); });
  Press({kScanUp});
  Enter();
  Check([] {
    EXPECT_EQ(ColourSet(kMenuColours)[kInverse], 0x7F);
    EXPECT_EQ(Windows.count, 4);
    EXPECT_EQ(AttrAt(13, 2), 0x1F);
  });
  Run();
}

}  // namespace
}  // namespace shelltest
