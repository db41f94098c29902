#include "screen/savedsettings.h"

SettingsBlock SavedSettings;

void ResetSavedSettings() { SavedSettings = SettingsBlock{}; }
