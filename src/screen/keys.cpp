#include "screen/keys.h"

#include "console/console.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "screen/shellstate.h"
#include "screen/windows.h"

HotKeySet::HotKeySet(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) Add(k);
}

const std::array<HotKeySet, 4> kHotKeySets = {
    HotKeySet{kKeyAltQ, kKeyAltR, kKeyAltX, kKeyF1, kKeyF10},  // in a lesson
    HotKeySet{kKeyAltR, kKeyAltX, kKeyF10},                    // questions dialog
    HotKeySet{kKeyAltX, kKeyF10},                              // help viewer
    HotKeySet{kKeyEsc, kKeyAltX, kKeyF1},                      // main menus
};

KeyState Keys;

void ResetKeyState() { Keys = KeyState{}; }

namespace {

// Extended keys arrive as 0 + scan code; they become scan code + 112.
constexpr int kExtendedOffset = 112;
constexpr int kFirstDroppedScan = 144;

// The control keys that stand for cursor keys.
KeyCode MapControlKey(std::uint8_t ch) {
  switch (ch) {
    case 1: return kKeyHome;   // Ctrl-A
    case 3: return kKeyPgDn;   // Ctrl-C
    case 4: return kKeyRight;  // Ctrl-D
    case 5: return kKeyUp;     // Ctrl-E
    case 6: return kKeyEnd;    // Ctrl-F
    case 7: return kKeyDel;    // Ctrl-G
    case 18: return kKeyPgUp;  // Ctrl-R
    case 19: return kKeyLeft;  // Ctrl-S
    case 22: return kKeyIns;   // Ctrl-V
    case 24: return kKeyDown;  // Ctrl-X
    default: return ch;
  }
}

// Runs the dialog that a hot key opens inside the reader (when installed).
// The code stands when the dialog was left by a hot key of its own set;
// otherwise the reader gives 0.
//
// The dialog is no part of the lesson: its key and its own keys stay out of
// the key journal, so that running the lesson again does not open it again.
KeyCode Serve(void (*dialog)(), KeyCode code, int keyBytes) {
  if (!dialog) return code;
  console::UnrecordKeys(keyBytes);
  console::KeyJournal* const journal = console::SetKeyJournal(nullptr);
  const bool serving = Keys.serving;
  Keys.serving = true;
  dialog();
  Keys.serving = serving;
  console::SetKeyJournal(journal);
  return Keys.HotKeyHit ? code : 0;
}

}  // namespace

KeyCode MapConsoleKey(std::uint8_t first, std::uint8_t scan) {
  if (first == 0)
    return scan < kFirstDroppedScan ? static_cast<KeyCode>(scan + kExtendedOffset) : 0;
  return MapControlKey(first);
}

KeyCode ReadKeyCode() {
  KeyCode code = 0;
  int keyBytes = 1;
  while (code == 0) {
    const std::uint8_t first = console::ReadKey();
    const std::uint8_t scan = first == 0 ? console::ReadKey() : 0;
    keyBytes = first == 0 ? 2 : 1;
    code = MapConsoleKey(first, scan);
  }
  Keys.HotKeyHit = Keys.current.Has(code);
  Keys.LastHotKey = Keys.HotKeyHit ? code : 0;
  if (Keys.LastHotKey == kKeyAltQ) return Serve(Keys.questionsDialog, code, keyBytes);
  if (Keys.LastHotKey == kKeyF1) return Serve(Keys.helpViewer, code, keyBytes);
  // Alt-H is no hot key (nothing outside the history acts on it); in a
  // lesson with steps the reader opens the history wherever it waits.
  if (code == kKeyAltH && Keys.currentNumber == 0 && Keys.historyViewer &&
      CurrentLessonFacts().hasSteps)
    return Serve(Keys.historyViewer, code, keyBytes);
  return code;
}

KeyCode GetKey() {
  KeyCode k;
  do k = ReadKeyCode();
  while (k == 0);
  return k;
}

KeyCode GetKeyFrom(const HotKeySet& set) {
  const HotKeySet wanted = set;
  KeyCode k;
  do k = GetKey();
  while (!wanted.Has(k) && !Keys.HotKeyHit);
  return k;
}

void SetHotKeys(int n) {
  if (n < 0 || n >= static_cast<int>(kHotKeySets.size())) return;
  Keys.currentNumber = static_cast<std::uint8_t>(n);
  Keys.current = kHotKeySets[n];
}

// Keys that are graphic characters: the arrows are the bytes 18h, 19h, 1Bh
// and 1Ah, the Enter sign the bytes 11h C4h D9h.
const std::string kStandardLessonBar =
    "F1\\Спр.\\↑↓\\Выбор \\◄─┘\\Решение\\"
    "Alt-Q\\Диал\\Alt-R\\Рестарт\\F10\\Меню\\Alt-X\\Стоп"_cp;
const std::string kSoundsBar =
    "F1\\Спр.\\ESC\\Ост.\\Alt-Q\\Диал\\Alt-R\\Рестарт\\F10\\Меню\\Alt-X\\Стоп"_cp;
const std::string kSteppingBar =
    "F1\\Спр.\\Проб.\\Сл.Строка\\Alt-Q\\Диал\\Alt-R\\Рестарт\\F10\\Меню\\"
    "Alt-X\\Стоп"_cp;
const std::string kMainMenuBar =
    "F1\\Спр.\\↑↓\\Изменение выбора\\◄─┘\\Выбор \\ESC\\Пред.Меню\\Alt-X\\Стоп"_cp;
const std::string kColourSetupBar =
    "←↑↓→\\Замена Цвета\\◄─┘\\Сохр.цвета\\ESC\\Восст.  цвета\\Alt-X\\Стоп"_cp;
const std::string kValueInputBar =
    "Люб.Кл.\\Счит. значен.\\F1\\Спр.\\Alt-Q\\Диал\\Alt-R\\Рестарт\\F10\\Меню\\"
    "Alt-X\\Стоп"_cp;
const std::string kHelpBarMainMenus =
    "↑↓ PgUp PgDn\\Просмотр\\F2\\Запись в файл \\ESC\\Вых.\\Alt-X\\Стоп"_cp;
const std::string kHelpBarLesson =
    "↑↓ PgUp PgDn\\Просмотр\\F2\\Запись в файл \\F10\\Меню\\ESC\\Пример \\"
    "Alt-X\\Стоп"_cp;
const std::string kQuestionsBar =
    "F1\\Намёк\\PgUpPgDn\\Новый вопрос\\F10\\Меню\\Alt-R\\Рестарт\\"
    "ESC\\Пример \\Alt-X\\Стоп"_cp;

namespace {

// The standard lesson bar in the lesson's own variant: the sounds lesson and
// the lessons that step through a listing have keys of their own.
std::string_view LessonKeyBar(std::string_view text) {
  if (text != kStandardLessonBar) return text;
  switch (CurrentLessonFacts().keyBar) {
    case KeyBarKind::kSounds:
      return kSoundsBar;
    case KeyBarKind::kStepping:
      return kSteppingBar;
    case KeyBarKind::kStandard:
      break;
  }
  return text;
}

// Writes a piece of the bar at the console cursor. Nothing is written into
// column 80: a character there would wrap and scroll the whole screen.
void WriteBarPiece(std::string_view piece) {
  const int room = console::kColumns - console::CursorColumn();
  if (room > 0) console::Write(piece.substr(0, static_cast<std::size_t>(room)));
}

// Takes the part of text up to its first backslash, and the backslash.
std::string_view TakePiece(std::string_view& text) {
  const std::size_t end = text.find('\\');
  const std::string_view piece = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return piece;
}

}  // namespace

void ShowKeyBar(std::string_view text) {
  const std::string bar = std::string(LessonKeyBar(text)) + "\\";
  const ColorSet& colours = ColourSet(kKeyBarColours);

  // The bar is drawn on the whole screen, whatever text window a lesson set.
  const console::TextWindow textWindow = console::CurrentWindow();
  console::ResetWindow();
  console::SetCursor(1, console::kRows);
  console::SetTextAttr(colours[kNormal]);
  console::ClearToEndOfRow();
  console::Write(" ");

  std::string_view rest = bar;
  while (!rest.empty()) {
    console::SetTextAttr(colours[kHigh]);
    WriteBarPiece(TakePiece(rest));
    console::SetTextAttr(colours[kNormal]);
    if (!rest.empty() && rest.front() == '\\') {
      WriteBarPiece("-");
      rest.remove_prefix(1);
    } else {
      WriteBarPiece("-");
      WriteBarPiece(TakePiece(rest));
      WriteBarPiece(" ");
    }
  }

  console::RestoreWindow(textWindow);
  if (const WindowDesc* w = Windows.current) GotoWindowXY(w->cursorX, w->cursorY);
}

void FlashRegion(int column, int row, int length, std::uint8_t attribute,
                 KeysAfterFlash keys) {
  for (int blink = 0; blink < 5; ++blink) {
    if (console::KeyPressed()) continue;
    SetAttrRun(column, row, length, Windows.inverseColour);
    if (!console::KeyPressed()) console::Delay(100);
    SetAttrRun(column, row, length, attribute);
    if (!console::KeyPressed()) console::Delay(100);
  }
  // Also when a waiting key skipped every blink, the region ends in attribute.
  SetAttrRun(column, row, length, attribute);
  if (keys == KeysAfterFlash::kDiscard) console::DiscardKeys();
}
