// The colour table: the two delivered tables, the settings block's file
// layout, the choice of the table in use and its copy into the windows.
#include <gtest/gtest.h>

#include <string>

#include "screen/colours.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "shell/settingsblock.h"

namespace {

class ColourTableTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetScreenState();
    ResetWindowState();
    ResetSavedSettings();
    ResetColourState();
  }
};

// What the delivered colours must give: in every set, every role shows its
// characters (foreground and background differ), and the monochrome table
// uses only the three attributes a monochrome display tells apart.
TEST_F(ColourTableTest, DeliveredTablesShowEveryRoleAndSuitTheirDisplays) {
  for (int set = 1; set <= 13; ++set) {
    for (int role = kBorder; role <= kInverse; ++role) {
      SCOPED_TRACE("set " + std::to_string(set) + ", role " + std::to_string(role));
      for (const ColourTableData* table : {&kDeliveredColourTable, &kDeliveredMonochromeTable}) {
        const std::uint8_t a = (*table)[set - 1][role];
        EXPECT_NE(a & 0x0F, (a >> 4) & 0x07) << "attribute " << int{a};
      }
      const std::uint8_t mono = kDeliveredMonochromeTable[set - 1][role];
      EXPECT_TRUE(mono == 0x07 || mono == 0x0F || mono == 0x70) << "attribute " << int{mono};
    }
  }
  // The settings block starts with them and with its delivered flags.
  EXPECT_EQ(SavedSettings.colourTable, kDeliveredColourTable);
  EXPECT_EQ(SavedSettings.monochromeTable, kDeliveredMonochromeTable);
  EXPECT_EQ(SavedSettings.savedMark, 1);
  EXPECT_EQ(SavedSettings.showHexBin, 0);
  EXPECT_EQ(SavedSettings.snowWait, 1);
  EXPECT_FALSE(ShowHexBin());
}

TEST_F(ColourTableTest, BlockBytesFollowTheFileLayout) {
  // Every attribute of both tables a value of its own, so that a byte in
  // the wrong place shows.
  for (int set = 0; set < 13; ++set) {
    for (int role = 0; role < 6; ++role) {
      SavedSettings.colourTable[set][role] = static_cast<std::uint8_t>(set * 6 + role);
      SavedSettings.monochromeTable[set][role] = static_cast<std::uint8_t>(100 + set * 6 + role);
    }
  }
  SetShowHexBin(true);
  SavedSettings.snowWait = 0;
  const auto bytes = SettingsToBytes(SavedSettings);
  EXPECT_EQ(bytes[0], 1);  // saved mark
  EXPECT_EQ(bytes[1], 1);  // hex and binary columns
  EXPECT_EQ(bytes[2], 0);  // snow wait
  for (int i = 0; i < 78; ++i) {
    EXPECT_EQ(bytes[3 + i], i) << "colour byte " << i;
    EXPECT_EQ(bytes[81 + i], 100 + i) << "monochrome byte " << i;
  }
}

TEST_F(ColourTableTest, BlockRoundTripKeepsEveryByte) {
  std::array<std::uint8_t, kSettingsBlockSize> in{};
  for (int i = 0; i < kSettingsBlockSize; ++i) in[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const SettingsBlock block = SettingsFromBytes(in.data());
  EXPECT_EQ(block.savedMark, in[0]);
  EXPECT_EQ(block.showHexBin, in[1]);
  EXPECT_EQ(block.snowWait, in[2]);
  EXPECT_EQ(block.colourTable[0][0], in[3]);
  EXPECT_EQ(block.monochromeTable[12][5], in[158]);
  EXPECT_EQ(SettingsToBytes(block), in);
}

TEST_F(ColourTableTest, ColourDisplayUsesTheColourTable) {
  ChooseColourTable();
  EXPECT_EQ(&ColorTable(), &SavedSettings.colourTable);
  EXPECT_EQ(&ColourSet(kKeyBarColours), &SavedSettings.colourTable[12]);
}

TEST_F(ColourTableTest, MonochromeDisplayLeavesTheColourTableUntouched) {
  Screen.monochromeAttributes = true;
  ChooseColourTable();
  EXPECT_EQ(&ColorTable(), &SavedSettings.monochromeTable);

  // A change made through the table in use reaches only the monochrome one.
  ColourSet(kMenuColours)[kHigh] = 0x07;
  ApplyColours();
  EXPECT_EQ(SavedSettings.monochromeTable[10][kHigh], 0x07);
  EXPECT_EQ(SavedSettings.colourTable, kDeliveredColourTable);
  const auto bytes = SettingsToBytes(SavedSettings);
  for (int i = 0; i < 78; ++i)
    EXPECT_EQ(bytes[3 + i], kDeliveredColourTable[i / 6][i % 6]) << "byte " << 3 + i;
  for (int n = 0; n < kWindowCount; ++n)
    EXPECT_EQ(Windows.table[n].colours, kDeliveredMonochromeTable[n]) << "window " << n;
}

TEST_F(ColourTableTest, ApplyColoursCopiesSetsOneToTenIntoTheWindows) {
  ChooseColourTable();
  for (int set = 1; set <= 13; ++set)
    for (int role = 0; role < 6; ++role)
      ColourSet(set)[role] = static_cast<std::uint8_t>(set * 16 + role);
  ApplyColours();
  for (int n = 0; n < kWindowCount; ++n) {
    SCOPED_TRACE("window " + std::to_string(n));
    EXPECT_EQ(Windows.table[n].colours[kBorder], (n + 1) * 16);
    EXPECT_EQ(Windows.table[n].colours[kInverse], (n + 1) * 16 + 5);
  }
}

}  // namespace
