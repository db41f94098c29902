// The output side of the terminal host: the 80 x 25 cells turned into the
// bytes a terminal needs to show them, against what the terminal last
// received. Pure: no terminal is touched here.
//
// Only changed cells are sent, in runs; the cursor is moved only where a run
// does not continue the last one; the colours are set only when they change.
// Autowrap is off, so the bottom-right cell is written like any other.
// Blinking cells (attribute bit 7) are blinked by the host: in the off phase
// they show as blanks in their background colour, and a phase change re-sends
// only them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/host.h"
#include "console/vga_palette.h"

namespace console {

// How many colours the terminal shows.
enum class ColourLevel {
  kDirect,      // 24-bit colour: the exact VGA palette
  k256,         // the xterm 256-colour palette: its nearest entries
  k16,          // the 16 ANSI colours, 90-97 for bright foregrounds
  k8,           // 8 colours, bold for bright foregrounds
  kMonochrome,  // no colours: bold for bright, reverse video for light backgrounds
};

class TerminalEncoder {
 public:
  explicit TerminalEncoder(ColourLevel colours = ColourLevel::k16,
                           bool synchronizedUpdate = false);

  ColourLevel Colours() const { return colours_; }
  void SetSynchronizedUpdate(bool on) { synchronized_ = on; }
  bool SynchronizedUpdate() const { return synchronized_; }

  // Sent once when the course takes the terminal, and when it gives it back.
  std::string EnterSequence() const;
  std::string LeaveSequence() const;

  // The bytes that bring the terminal from what it last received to `next`,
  // with blinking cells in the given phase. Empty when nothing changed.
  std::string Encode(const Frame& next, bool blinkOn);
  // Forgets what the terminal shows: the next Encode repaints everything.
  void Invalidate();
  // True when the cells last encoded hold a blinking one.
  bool HasBlinkingCells() const { return blinkingCells_ > 0; }

 private:
  // The terminal's rendition: colour indices in the level's own terms
  // (kDefault where the terminal's default is used), bold, reverse video.
  struct Pen {
    std::int16_t fg = kDefault, bg = kDefault;
    bool bold = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };
  // A cell as the terminal shows it. A blank keeps only what shows of it
  // (its background), so that any foreground may be used to write it.
  struct Shown {
    std::uint8_t ch = 0;
    Pen pen;
    bool operator==(const Shown&) const = default;
  };
  static constexpr std::int16_t kDefault = -1;
  static constexpr std::int16_t kAny = -2;

  Pen PenOf(std::uint8_t attr) const;
  Shown ShownOf(std::uint8_t ch, std::uint8_t attr, bool blinkOn) const;
  void AppendPenChange(std::string& out, const Pen& want);
  void AppendColour(std::string& out, std::int16_t colour, bool background) const;
  void MoveTo(std::string& out, int row, int col, const Shown* rowCells);
  void AppendCursorMove(std::string& out, int row, int col);

  ColourLevel colours_;
  bool synchronized_;
  bool valid_ = false;  // false: the terminal's contents are unknown
  std::array<Shown, kColumns * kRows> sent_{};
  int blinkingCells_ = 0;
  // What the terminal is known to be in; unknown after Invalidate.
  bool penKnown_ = false;
  Pen pen_;
  int row_ = -1, col_ = -1;  // 0-based; -1 when unknown
  int cursorShown_ = -1;     // -1 unknown, 0 hidden, 1 shown
};

}  // namespace console
