#include "console/key.h"

namespace console {

Key FunctionKey(int n, bool alt, bool ctrl, bool shift) {
  if (n <= 10) {
    const int base = alt ? kAltF1 : ctrl ? kCtrlF1 : shift ? kShiftF1 : kF1;
    return Key::Scan(static_cast<std::uint8_t>(base + n - 1));
  }
  const int base = alt ? kAltF11 : ctrl ? kCtrlF11 : shift ? kShiftF11 : kF11;
  return Key::Scan(static_cast<std::uint8_t>(base + n - 11));
}

Key CursorKey(std::uint8_t scan, bool ctrl) {
  if (ctrl) {
    switch (scan) {
      case kHome: return Key::Scan(kCtrlHome);
      case kEnd: return Key::Scan(kCtrlEnd);
      case kPgUp: return Key::Scan(kCtrlPgUp);
      case kPgDn: return Key::Scan(kCtrlPgDn);
      case kLeft: return Key::Scan(kCtrlLeft);
      case kRight: return Key::Scan(kCtrlRight);
      default: break;
    }
  }
  return Key::Scan(scan);
}

}  // namespace console
