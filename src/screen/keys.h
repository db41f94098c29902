// Keyboard codes, hot keys and the key bar. Every key of the program comes
// through ReadKeyCode as a one-byte KeyCode (a character, or an extended key
// as scan code + 112); hot keys of the current set raise HotKeyHit.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

using KeyCode = std::uint8_t;

enum : KeyCode {
  kKeyBackspace = 8, kKeyEnter = 13, kKeyEsc = 27, kKeySpace = 32,
  kKeyAltQ = 128, kKeyAltR = 131, kKeyAltP = 137, kKeyAltH = 147, kKeyAltX = 157,
  kKeyF1 = 171, kKeyF2 = 172, kKeyF10 = 180,
  kKeyHome = 183, kKeyUp = 184, kKeyPgUp = 185, kKeyLeft = 187,
  kKeyRight = 189, kKeyEnd = 191, kKeyDown = 192, kKeyPgDn = 193,
  kKeyIns = 194, kKeyDel = 195,
};

// 256 bits: element e is bit e mod 8 of byte e div 8.
struct HotKeySet {
  std::array<std::uint8_t, 32> bits{};
  HotKeySet() = default;
  HotKeySet(std::initializer_list<KeyCode> keys);
  bool Has(KeyCode k) const { return bits[k / 8] & (1u << (k % 8)); }
  void Add(KeyCode k) { bits[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8)); }
  void Remove(KeyCode k) { bits[k / 8] &= static_cast<std::uint8_t>(~(1u << (k % 8))); }
};

extern const std::array<HotKeySet, 4> kHotKeySets;

struct KeyState {
  HotKeySet current;
  std::uint8_t currentNumber = 0;
  bool HotKeyHit = false;
  KeyCode LastHotKey = 0;
  // Served inside the reader: the help viewer (F1) and the questions
  // dialog (Alt-Q), installed by the lesson framework.
  void (*helpViewer)() = nullptr;
  void (*questionsDialog)() = nullptr;
  // The history of the run (Alt-H), served the same way at every key wait
  // of a lesson; installed by the lesson framework.
  void (*historyViewer)() = nullptr;
  // Up while a dialog served inside the reader runs: it is no part of the
  // lesson's steps.
  bool serving = false;
};
extern KeyState Keys;

void ResetKeyState();

// Maps a console key the way the reader does: first is the character, or 0
// for an extended key whose scan code is scan (scan + 112, or 0 = dropped
// for scan codes of 144 and more); the ten cursor control keys are mapped.
KeyCode MapConsoleKey(std::uint8_t first, std::uint8_t scan);

KeyCode ReadKeyCode();
KeyCode GetKey();
KeyCode GetKeyFrom(const HotKeySet& set);
void SetHotKeys(int n);

// The key bar texts; key and label pairs separated by backslashes.
extern const std::string kStandardLessonBar;
extern const std::string kSoundsBar;
extern const std::string kSteppingBar;
extern const std::string kMainMenuBar;
extern const std::string kColourSetupBar;
extern const std::string kValueInputBar;
extern const std::string kHelpBarMainMenus;
extern const std::string kHelpBarLesson;
extern const std::string kQuestionsBar;

void ShowKeyBar(std::string_view text);
// Blinks a run of cells five times (a key waiting cuts it short), ending in
// the attribute. The keys typed meanwhile are thrown away, except where the
// blink must not swallow the learner's next command (a step taken back:
// Backspace pressed again goes further back).
enum class KeysAfterFlash { kDiscard, kKeep };
void FlashRegion(int column, int row, int length, std::uint8_t attribute,
                 KeysAfterFlash keys = KeysAfterFlash::kDiscard);
