// A key of the PC keyboard as the hosts deliver it: a CP866 character, or an
// extended key by its scan code (read by the program as 0, then the code).
#pragma once

#include <cstdint>

namespace console {

struct Key {
  std::uint8_t code = 0;  // the character, or the scan code of an extended key
  bool extended = false;
  static constexpr Key Char(std::uint8_t c) { return {c, false}; }
  static constexpr Key Scan(std::uint8_t s) { return {s, true}; }
  bool operator==(const Key&) const = default;
};

}  // namespace console
