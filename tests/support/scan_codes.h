// The PC scan codes of the extended keys the scenario scripts press (the
// second byte after a 0).
#pragma once

#include <cstdint>

enum Scan : std::uint8_t {
  kScanAltQ = 16, kScanAltR = 19, kScanAltX = 45, kScanF1 = 59, kScanF2 = 60,
  kScanF10 = 68, kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75,
  kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanDel = 83,
};
