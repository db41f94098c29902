// The console services the program uses: the cell screen, the cursor, a
// text attribute and text window with clearing and wrapped output, the text
// mode, the break check, the display kind, keys, tone, delay and the clock.
//
// The cell buffer is written straight by the screen layer; it reaches the
// host in one step whenever the program waits (key wait, key-waiting test,
// delay).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/host.h"

namespace console {

struct TextWindow {
  int x1 = 1, y1 = 1, x2 = kColumns, y2 = kRows;  // screen coordinates
};

struct State {
  std::array<std::uint8_t, kScreenBytes> cells{};  // character, attribute
  int cursorColumn = 1;  // screen coordinates of the cursor
  int cursorRow = 1;
  std::uint16_t cursorShape = kUnderlineCursor;
  std::uint16_t startupCursorShape = kUnderlineCursor;
  int startupMode = 3;
  std::uint8_t textAttr = 7;
  TextWindow window;
  bool breakCheck = true;
  bool snowWait = false;
  int heldByte = -1;  // first byte of a key taken by WaitForKey, not yet read
  Host* host = nullptr;
};
extern State Console;

// Attaches the host and brings the console to its start-up state (blank
// screen in attribute 7, full text window, the start-up mode and cursor
// noted, the snow wait at its default for that mode).
void Start(Host& host);
// Detaches the host (after the exit steps have restored the screen).
void Stop();
bool Started();

// Cell access, screen coordinates 1-based.
std::uint8_t* CellAddress(int column, int row);
inline std::uint8_t* Cells() { return Console.cells.data(); }

// Cursor.
void SetCursor(int column, int row);
int CursorColumn();
int CursorRow();
std::uint16_t GetCursorShape();
void SetCursorShape(std::uint16_t shape);

// Text attribute and text window.
void SetTextAttr(std::uint8_t attr);
std::uint8_t TextAttr();
void SetWindow(int x1, int y1, int x2, int y2);  // ignored when invalid
void ResetWindow();
// The text window as it stands, and putting a saved one back as it was
// (the cursor stays where it is).
TextWindow CurrentWindow();
void RestoreWindow(const TextWindow& window);
// Window-relative cursor, as in the text window of the windows lesson.
void GotoXY(int x, int y);
int WhereX();
int WhereY();
void ClearWindow();      // blanks in the text attribute; cursor to (1, 1)
void ClearToEndOfRow();  // from the cursor to the window's right edge
// Writes text at the cursor in the text attribute, wrapping at the window's
// right edge and scrolling at its bottom. CR, LF, BS and BEL act as on the
// console.
void Write(std::string_view text);
void WriteLn(std::string_view text);

// Sets the start-up text mode again: clears the screen, 25 rows.
void SetTextModeAgain();
void SetBreakCheck(bool on);

// Display kind.
int VideoMode();

// The retrace wait (the snow wait of the modes menu).
bool SnowWait();
void SetSnowWait(bool on);

// What the screen shows and how text goes on: the cells, the cursor with
// its shape, the text attribute and the text window. Step back takes it
// and puts it back whole.
struct ScreenState {
  std::array<std::uint8_t, kScreenBytes> cells{};
  int cursorColumn = 1, cursorRow = 1;
  std::uint16_t cursorShape = kUnderlineCursor;
  std::uint8_t textAttr = 7;
  TextWindow window;
};
ScreenState TakeScreenState();
void PutScreenState(const ScreenState& state);

// Keys.
bool KeyPressed();
std::uint8_t ReadKey();
// Waits until a key is available without taking it: the key stays for the
// next ReadKey.
void WaitForKey();
void DiscardKeys();
// True once the keyboard is gone for good (a terminal that hung up, a
// window that was closed): every key from then on is Alt-X. A wait for one
// key alone must give up then. Never while a stretch of the program is run
// again unseen: that one goes as it went.
bool KeyboardGone();

// Tone and time.
void Sound(unsigned hz);
void NoSound();
void Bell();
bool TonesHeard();
void Delay(unsigned milliseconds);
TimeOfDay GetTime();

// Hands the screen to the host now (done by every wait).
void Flush();

// A journal of the keyboard. While one is installed, every key byte taken
// from the host and every answer of the key-waiting test is recorded in it;
// while it replays, it gives those bytes and answers itself, and the waits,
// tones and screen hand-overs are skipped, so that a stretch of the program
// can be run again exactly and unseen.
class KeyJournal {
 public:
  virtual ~KeyJournal() = default;
  // True, with the value, when the journal gives the next key byte
  // (keyTest false) or key-waiting answer (keyTest true) itself.
  virtual bool Replay(bool keyTest, std::uint8_t& value) = 0;
  virtual void Record(bool keyTest, std::uint8_t value) = 0;
  // Drops the last count key bytes recorded (with the answers recorded
  // after them), for a key that the reader has served itself.
  virtual void Unrecord(int count) = 0;
  // True while it replays: nothing is shown, played or waited for.
  virtual bool Silent() const = 0;
};
// Installs a journal (nullptr: none); gives the one installed before.
KeyJournal* SetKeyJournal(KeyJournal* journal);
void UnrecordKeys(int count);

}  // namespace console
