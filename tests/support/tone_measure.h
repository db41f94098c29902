// Measures on rendered audio (signed 16-bit, at the renderer's rate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/tone_renderer.h"

namespace tone_measure {

// The frequency of x[from..to) from the spacing of its sign changes; 0 when
// it has fewer than three.
inline double ZeroCrossingHz(const std::vector<std::int16_t>& x, std::size_t from,
                             std::size_t to) {
  std::vector<double> crossings;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((x[i - 1] < 0) != (x[i] < 0)) {
      // Where the line between the two samples crosses zero.
      const double a = x[i - 1], b = x[i];
      crossings.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
  if (crossings.size() < 3) return 0;
  const double halfPeriods = static_cast<double>(crossings.size() - 1);
  return halfPeriods / 2 / ((crossings.back() - crossings.front()) / console::ToneRenderer::kSampleRate);
}

}  // namespace tone_measure
