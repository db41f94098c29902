// The 8 x 16 screen font of code page 866 that the window host draws with:
// 16 rows of 8 pixels for each of the 256 bytes, the leftmost pixel in the
// high bit. Built into the program from console-cyrillic's 866_8x16.psf.
#pragma once

#include <cstdint>

namespace console {

extern const std::uint8_t kScreenFont[256][16];

}  // namespace console
