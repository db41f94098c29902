// The picture of the text screen as the VGA shows it in mode 3: 80 x 25
// cells of 9 x 16 pixels, 720 x 400 in all. Pure: cells, cursor and blink
// phase in, pixels out.
//
// A cell is the 8 x 16 glyph of its byte plus a ninth column, blank except
// for the line-drawing bytes C0h..DFh, which repeat their eighth column so
// that frames and lines join. The attribute gives the foreground (low four
// bits) and the background (bits 4..6) from the 16 colours of the VGA text
// palette; bit 7 blinks the foreground: 16 frames shown, 16 frames as the
// background, at 70 frames a second. The cursor covers its scan lines of the
// cell in the cell's foreground and blinks twice as fast (8 frames on, 8 off).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/host.h"
#include "console/vga_palette.h"

namespace console {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = kColumns * kCellWidth;   // 720
inline constexpr int kPictureHeight = kRows * kCellHeight;    // 400
inline constexpr int kPicturePixels = kPictureWidth * kPictureHeight;

// Which of the two blinks show at a moment.
struct BlinkPhase {
  bool attributeOn = true;  // blinking characters are shown
  bool cursorOn = true;     // the cursor is shown
  bool operator==(const BlinkPhase&) const = default;
};

// The phase at t nanoseconds of a monotonic clock (frame 0 at t = 0).
BlinkPhase BlinkPhaseAt(std::uint64_t ns);
// The first moment after ns at which the attribute blink (attributes) or
// the cursor blink (cursor) changes; UINT64_MAX when neither is asked for.
std::uint64_t NextBlinkChange(std::uint64_t ns, bool attributes, bool cursor);

// True when a cell of the screen has attribute bit 7 set.
bool HasBlinkingCells(const std::uint8_t* cells);
// True when the frame's cursor is on the screen and not hidden by its shape.
bool CursorShown(const Frame& frame);
// The phase the frame shows at ns: a blink that nothing of the frame takes
// part in (no blinking cell, no cursor shown) counts as on, so that a host
// draws again only when a phase that shows changes.
BlinkPhase VisibleBlinkPhase(const Frame& frame, bool blinkingCells, std::uint64_t ns);

// The first and last scan line (0..15) of the cell that the cursor covers,
// from the start and end lines of its shape. Shapes whose lines are both
// below 8 are given for an 8-line cell (as the BIOS keeps them) and are
// shown as the VGA shows them on 16 lines: 0607h, the underline, at lines 13
// and 14; others doubled. False when the shape hides the cursor (bit 2000h,
// or a start line after the end line).
bool CursorLines(std::uint16_t shape, int& first, int& last);

// Draws the frame into pixels (kPicturePixels values 0xRRGGBB, row by row).
void RenderFrame(const Frame& frame, BlinkPhase phase, std::span<std::uint32_t> pixels);

}  // namespace console
