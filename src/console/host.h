// The host side of the console services: what a machine that runs the
// course must provide. The program never talks to a host directly; it goes
// through the console services of console.h, which keep the cell screen and
// hand it to the host whenever the program waits.
#pragma once

#include <cstdint>

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kScreenBytes = kColumns * kRows * 2;  // char, attribute

// Cursor shapes: start scan line in the high byte, end line in the low one.
inline constexpr std::uint16_t kHiddenCursor = 0x2000;
inline constexpr std::uint16_t kUnderlineCursor = 0x0607;

inline bool CursorVisible(std::uint16_t shape) { return (shape & 0x2000) == 0; }

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// What the host is shown: the 80 x 25 cells and the cursor.
struct Frame {
  const std::uint8_t* cells = nullptr;  // kScreenBytes bytes, row by row
  int cursorColumn = 1;                 // 1..80
  int cursorRow = 1;                    // 1..25
  std::uint16_t cursorShape = kUnderlineCursor;
};

class Host {
 public:
  virtual ~Host() = default;

  // Brings the frame to the learner's eyes (only what changed).
  virtual void Present(const Frame& frame) = 0;
  // True when a key is waiting; does not take it.
  virtual bool KeyWaiting() = 0;
  // Waits for and takes one byte of a key: a character, or 0 followed (on
  // the next call) by the scan code of an extended key.
  virtual std::uint8_t ReadKeyByte() = 0;
  // True once the keyboard is gone for good (a terminal that hung up): from
  // then on a key is always waiting, and every key is Alt-X.
  virtual bool KeyboardGone() { return false; }
  // A continuous tone of hz until the next tone or silence.
  virtual void Tone(unsigned hz) = 0;
  virtual void Silence() = 0;
  // A short audible signal where the host cannot play tones.
  virtual void Bell() = 0;
  // Whether the tones reach the learner's ears (an audio device plays them).
  virtual bool TonesHeard() { return false; }
  virtual void Delay(unsigned milliseconds) = 0;
  virtual TimeOfDay Clock() = 0;
  // The video mode the host presents: 3 (colour), 2 (colour adapter, no
  // colours shown) or 7 (monochrome adapter).
  virtual int VideoMode() = 0;
  // The program has ended: give the screen and keyboard back as they were
  // found (the fatal line, if any, is written after this).
  virtual void Shutdown() {}
};

}  // namespace console
