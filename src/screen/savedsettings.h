// SavedSettings: the live storage of the settings during the run, which the
// program file carries after its marker (shell/settingsblock.h has the file
// layout): the colour tables, the address, hex and binary columns, and the
// retrace wait.
#pragma once

#include <cstdint>

#include "screen/colours.h"

struct SettingsBlock {
  std::uint8_t savedMark = 1;   // 1 once the settings were saved
  std::uint8_t showHexBin = 0;  // address, hex and binary columns
  std::uint8_t snowWait = 1;    // the retrace wait at the save
  ColourTableData colourTable = kDeliveredColourTable;
  ColourTableData monochromeTable = kDeliveredMonochromeTable;
};
extern SettingsBlock SavedSettings;

void ResetSavedSettings();  // the delivered values
