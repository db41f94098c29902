// The 159-byte settings block that the program file carries after its
// marker: SavedSettings (screen/savedsettings.h) in its file layout.
#pragma once

#include <array>
#include <cstdint>

#include "screen/savedsettings.h"

inline constexpr int kSettingsBlockSize = 159;

// The block in its file layout, and back.
std::array<std::uint8_t, kSettingsBlockSize> SettingsToBytes(const SettingsBlock& block);
SettingsBlock SettingsFromBytes(const std::uint8_t* bytes);
