// The 16 colours of the VGA text palette as 0xRRGGBB (brown is AA5500, not
// dark yellow): the colours both real hosts show.
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace console
