#include "shell/settingsblock.h"

#include <algorithm>

namespace {

constexpr int kColourTableOffset = 3;
constexpr int kMonochromeTableOffset = kColourTableOffset + 13 * 6;

void TableToBytes(const ColourTableData& table, std::uint8_t* out) {
  for (const ColorSet& set : table) out = std::copy(set.begin(), set.end(), out);
}

void TableFromBytes(const std::uint8_t* in, ColourTableData& table) {
  for (ColorSet& set : table) {
    std::copy(in, in + set.size(), set.begin());
    in += set.size();
  }
}

}  // namespace

std::array<std::uint8_t, kSettingsBlockSize> SettingsToBytes(const SettingsBlock& block) {
  std::array<std::uint8_t, kSettingsBlockSize> bytes{};
  bytes[0] = block.savedMark;
  bytes[1] = block.showHexBin;
  bytes[2] = block.snowWait;
  TableToBytes(block.colourTable, bytes.data() + kColourTableOffset);
  TableToBytes(block.monochromeTable, bytes.data() + kMonochromeTableOffset);
  return bytes;
}

SettingsBlock SettingsFromBytes(const std::uint8_t* bytes) {
  SettingsBlock block;
  block.savedMark = bytes[0];
  block.showHexBin = bytes[1];
  block.snowWait = bytes[2];
  TableFromBytes(bytes + kColourTableOffset, block.colourTable);
  TableFromBytes(bytes + kMonochromeTableOffset, block.monochromeTable);
  return block;
}
