#include "console/frame_renderer.h"

#include <cstdint>

#include "console/screen_font.h"

namespace console {

namespace {

constexpr std::uint64_t kFramesPerSecond = 70;
constexpr std::uint64_t kAttributeHalfFrames = 16;
constexpr std::uint64_t kCursorHalfFrames = 8;

std::uint64_t FrameAt(std::uint64_t ns) { return ns / 1'000'000'000u * kFramesPerSecond +
                                                 ns % 1'000'000'000u * kFramesPerSecond /
                                                     1'000'000'000u; }

// The first nanosecond of a frame (rounded up, so that the frame has begun).
std::uint64_t FrameStart(std::uint64_t frame) {
  const std::uint64_t seconds = frame / kFramesPerSecond;
  const std::uint64_t rest = frame % kFramesPerSecond;
  return seconds * 1'000'000'000u + (rest * 1'000'000'000u + kFramesPerSecond - 1) / kFramesPerSecond;
}

std::uint64_t NextMultiple(std::uint64_t frame, std::uint64_t step) {
  return (frame / step + 1) * step;
}

}  // namespace

BlinkPhase BlinkPhaseAt(std::uint64_t ns) {
  const std::uint64_t frame = FrameAt(ns);
  return BlinkPhase{(frame / kAttributeHalfFrames) % 2 == 0, (frame / kCursorHalfFrames) % 2 == 0};
}

std::uint64_t NextBlinkChange(std::uint64_t ns, bool attributes, bool cursor) {
  const std::uint64_t frame = FrameAt(ns);
  // The cursor's half period divides the attribute's, so it alone decides
  // when both are asked for.
  if (cursor) return FrameStart(NextMultiple(frame, kCursorHalfFrames));
  if (attributes) return FrameStart(NextMultiple(frame, kAttributeHalfFrames));
  return UINT64_MAX;
}

bool HasBlinkingCells(const std::uint8_t* cells) {
  for (int i = 1; i < kScreenBytes; i += 2)
    if (cells[i] & 0x80) return true;
  return false;
}

bool CursorShown(const Frame& frame) {
  int first, last;
  return frame.cursorColumn >= 1 && frame.cursorColumn <= kColumns && frame.cursorRow >= 1 &&
         frame.cursorRow <= kRows && CursorLines(frame.cursorShape, first, last);
}

BlinkPhase VisibleBlinkPhase(const Frame& frame, bool blinkingCells, std::uint64_t ns) {
  BlinkPhase phase = BlinkPhaseAt(ns);
  if (!blinkingCells) phase.attributeOn = true;
  if (!CursorShown(frame)) phase.cursorOn = true;
  return phase;
}

bool CursorLines(std::uint16_t shape, int& first, int& last) {
  if (!CursorVisible(shape)) return false;
  int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
  if (start > end) return false;
  if (end < 8) {
    if (start == 6 && end == 7) {  // the underline
      start = 13;
      end = 14;
    } else {
      start *= 2;
      end = end * 2 + 1;
    }
  }
  if (start >= kCellHeight) return false;
  first = start;
  last = end < kCellHeight ? end : kCellHeight - 1;
  return true;
}

void RenderFrame(const Frame& frame, BlinkPhase phase, std::span<std::uint32_t> pixels) {
  if (!frame.cells || pixels.size() < static_cast<std::size_t>(kPicturePixels)) return;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::uint8_t* cell = frame.cells + 2 * (row * kColumns + column);
      const std::uint8_t ch = cell[0], attr = cell[1];
      const std::uint32_t bg = kVgaPalette[(attr >> 4) & 0x07];
      const bool hidden = (attr & 0x80) && !phase.attributeOn;
      const std::uint32_t fg = hidden ? bg : kVgaPalette[attr & 0x0F];
      const bool lineDrawing = ch >= 0xC0 && ch <= 0xDF;
      const std::uint8_t* glyph = kScreenFont[ch];
      std::uint32_t* out = pixels.data() + row * kCellHeight * kPictureWidth + column * kCellWidth;
      for (int line = 0; line < kCellHeight; ++line, out += kPictureWidth) {
        const unsigned bits = glyph[line];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80u >> x)) ? fg : bg;
        out[8] = (lineDrawing && (bits & 1)) ? fg : bg;
      }
    }
  }
  int first, last;
  if (phase.cursorOn && CursorShown(frame) && CursorLines(frame.cursorShape, first, last)) {
    const int row = frame.cursorRow - 1, column = frame.cursorColumn - 1;
    const std::uint8_t attr = frame.cells[2 * (row * kColumns + column) + 1];
    const std::uint32_t colour = kVgaPalette[attr & 0x0F];
    for (int line = first; line <= last; ++line) {
      std::uint32_t* out =
          pixels.data() + (row * kCellHeight + line) * kPictureWidth + column * kCellWidth;
      for (int x = 0; x < kCellWidth; ++x) out[x] = colour;
    }
  }
}

}  // namespace console
