#include "console/key.h"

#include "runtime/cp866.h"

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

std::vector<Key> MapText(std::string_view utf8) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = cp866::DecodeUtf8(utf8, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    const int b = cp866::ByteOf(cp);
    // Also dropped: the control bytes that the PC glyphs of 01h..1Fh stand for.
    if (b < 0x20 || b == 0x7F) continue;
    keys.push_back(Key::Char(static_cast<std::uint8_t>(b)));
  }
  return keys;
}

}  // namespace console
