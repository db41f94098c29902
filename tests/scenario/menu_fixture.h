// A clean screen, window table, key reader and menu state on the headless
// host for the menu scenarios, with colour set 11 given attributes of its
// own so that a drawing in any other colour set shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "shell/settingsblock.h"
#include "shell/startup.h"
#include "support/scan_codes.h"
#include "support/screen_probe.h"
#include "support/clean_start.h"

namespace menutest {

// Border, title, low, normal, high, inverse of the menus in these scenarios.
inline constexpr ColorSet kMenuSet = {0x1F, 0x1E, 0x13, 0x17, 0x5E, 0x70};
inline constexpr std::uint8_t kLowAttr = kMenuSet[kLow];
inline constexpr std::uint8_t kNormalAttr = kMenuSet[kNormal];
inline constexpr std::uint8_t kHighAttr = kMenuSet[kHigh];
inline constexpr std::uint8_t kInverseAttr = kMenuSet[kInverse];

// Scan codes of the extended keys the scenarios press.
class MenuScenario : public testing::Test {
 protected:
  void SetUp() override {
    StartClean(host);
    AllocScreenScratch();
    InitWindows();
    ColourSet(kMenuColours) = kMenuSet;
    ApplyColours();
  }
  void TearDown() override {
    console::Stop();
    ResetMenuState();
    ResetWindowState();
  }

  void Press(const std::vector<Scan>& keys) {
    for (Scan s : keys) host.AddExtended(s);
  }
  void Type(std::uint8_t ch) { host.AddChar(ch); }

  console::HeadlessHost host;
};

// The text of an item row of a menu window, from its first interior column.
inline std::string ItemRowText(const Menu& m, int i) {
  return probe::RowText(m.window.y1 + 1 + i - m.top + 1, m.window.x1 + 1,
                        m.window.x2 - 1);
}
inline std::string ItemRowBytes(const Menu& m, int i) {
  return probe::RowBytes(m.window.y1 + 1 + i - m.top + 1, m.window.x1 + 1,
                         m.window.x2 - 1);
}
inline bool ItemRowHasAttr(const Menu& m, int i, std::uint8_t attr) {
  return probe::RunHasAttr(m.window.y1 + 1 + i - m.top + 1, m.window.x1 + 1,
                           m.window.x2 - 1, attr);
}

}  // namespace menutest
