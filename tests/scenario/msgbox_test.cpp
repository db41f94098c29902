// The error box and the prompt box on the headless host: their placement,
// their texts and colours, the Esc wait of the error box, the beep, the
// spare box for a second prompt, and the screen and cursor put back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/settingsblock.h"
#include "support/screen_probe.h"
#include "support/clean_start.h"

namespace {

using Cells = std::array<std::uint8_t, console::kScreenBytes>;

// An extended key reaches the program as two bytes, 0 and then its scan code, so Alt-X is 0
// followed by 45.
constexpr std::uint8_t kScanF1 = 59, kScanF10 = 68, kScanAltX = 45, kScanAltQ = 16;
constexpr std::uint16_t kVisibleCursor = 0x0607;

// The headless host, whose keyboard can go for good (a terminal that hung
// up, a window that was closed) once its script is done: from then on every
// key is Alt-X. The Alt-X keys are counted out, so that a wait that never
// ends fails.
class LosableKeyboardHost : public console::HeadlessHost {
 public:
  // This only arms the loss. The scripted keys are still delivered first, and the keyboard counts
  // as gone from the moment the script is done.
  void LoseKeyboardAfterScript() { losing_ = true; }
  bool KeyboardGone() override { return losing_ && ScriptDone(); }
  // A lost keyboard reports a waiting key without end, so code that polls before it reads also
  // gets to the Alt-X.
  bool KeyWaiting() override { return KeyboardGone() || HeadlessHost::KeyWaiting(); }
  std::uint8_t ReadKeyByte() override {
    if (!KeyboardGone()) return HeadlessHost::ReadKeyByte();
    // The limit counts bytes, not keys: 1000 reads give 500 Alt-X keys, and read 1001 throws,
    // which turns an endless wait into a failed test.
    if (++goneReads_ > 1000) throw console::ScriptExhausted();
    // Odd reads give the 0 and even reads the 45. A caller that stops after an odd number of reads
    // leaves the next one to start in the middle of a key.
    return (goneReads_ % 2) ? 0 : 45;
  }

 private:
  bool losing_ = false;
  int goneReads_ = 0;
};

// Each test starts with a screen full of letters and a visible cursor, so that a box which fails
// to put either back is noticed. The keys are scripted beforehand, because ShowError returns only
// when its wait is over.
class MsgBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    StartCleanWithWindows(host);
    // Set 3 is the one of the main menus, for which a prompt box opens at row 14. Tests that need
    // the lesson's placement or keys switch to set 0 themselves.
    SetHotKeys(3);
    // Something to cover, so that restoring the screen shows.
    for (int row = 1; row <= 24; ++row)
      WriteCells(std::string(80, static_cast<char>('A' + row)), 1, row, 0x17);
    SetCursorShape(kVisibleCursor);
  }
  void TearDown() override {
    // The console is stopped here while the host still exists; the fixture's members are destroyed
    // only after TearDown.
    console::Stop();
    // Message box and window state is global. Placement hooks or an open box left by one test
    // would change where the next test's prompts appear.
    ResetMsgBoxState();
    ResetWindowState();
  }

  // Returns a copy, so later drawing does not change a picture taken earlier.
  static Cells Screenful() { return console::Console.cells; }

  // Runs the check while the error box waits, then leaves it with Esc.
  void ShowErrorAndCheck(const std::string& text, std::function<void()> check) {
    // The check must be queued before Esc: the script runs in order, and after Esc the box is
    // already closed.
    host.AddCheck(std::move(check));
    host.AddChar(kKeyEsc);
    ShowError(text);
  }

  LosableKeyboardHost host;
};

const WindowDesc& ErrorBox() { return Window(kErrorWindow); }

// --- the error box ---------------------------------------------------------

TEST_F(MsgBoxTest, OneWordErrorIsTheNarrowBoxWithEscInTheHighColour) {
  const Cells before = Screenful();
  // The expectations sit in a callback. Without this flag the test would pass even if the callback
  // never ran.
  bool checked = false;
  ShowErrorAndCheck("Нет"_cp, [&] {
    checked = true;
    // Columns 28 to 53 leave 24 inside the frame, exactly the length of the Esc line. The three
    // letters of the text are centred in them with 10 blanks before and 11 after.
    EXPECT_EQ(ErrorBox().x1, 28);
    EXPECT_EQ(ErrorBox().x2, 53);
    EXPECT_EQ(ErrorBox().y1, 12);
    EXPECT_EQ(ErrorBox().y2, 15);
    EXPECT_EQ(probe::CharAt(28, 12), 0xC9);  // double frame
    EXPECT_EQ(probe::CharAt(53, 15), 0xBC);
    EXPECT_NE(probe::RowText(12, 28, 53).find(" Ошибка"), std::string::npos);
    EXPECT_EQ(probe::RowText(13, 29, 52), "          Нет           ");
    EXPECT_EQ(probe::RowText(14, 29, 52), " Нажми ESC: продолжение ");
    const ColorSet& colours = ColourSet(kErrorColours);
    EXPECT_TRUE(probe::RunHasAttr(14, 29, 35, colours[kNormal]));
    // The Esc line starts at column 29 with a blank, then five letters and another blank, which
    // puts the three letters of ESC at columns 36 to 38.
    EXPECT_TRUE(probe::RunHasAttr(14, 36, 38, colours[kHigh]));
    EXPECT_TRUE(probe::RunHasAttr(14, 39, 52, colours[kNormal]));
    EXPECT_TRUE(probe::RunHasAttr(13, 29, 52, colours[kNormal]));
    EXPECT_EQ(GetCursorShape(), kHiddenCursorShape);
  });
  EXPECT_TRUE(checked);
  EXPECT_TRUE(Screenful() == before) << probe::ScreenText();
  EXPECT_EQ(GetCursorShape(), kVisibleCursor);
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(MsgBoxTest, ErrorBoxWidthFollowsTheTextAndStaysOnTheScreen) {
  struct Case {
    int length, x1, x2;
  };
  // The inside is the text plus two blanks, but at least 24 columns. Length 22 still fits the
  // narrow box; 23 needs 25 columns, so x1 is (80 - 25) / 2 = 27 and x2 is 27 + 25 + 1 = 53.
  // Length 76 fills the screen, and 120 is cut to the same box.
  const std::vector<Case> cases = {
      {1, 28, 53}, {22, 28, 53}, {23, 27, 53}, {40, 19, 62}, {76, 1, 80}, {120, 1, 80},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'x');
    // The Z marks the end of the text: it must show whenever the text fits, and must be missing
    // from the cut text of 120 characters.
    text.back() = 'Z';
    ShowErrorAndCheck(text, [&] {
      EXPECT_EQ(ErrorBox().x1, c.x1) << c.length;
      EXPECT_EQ(ErrorBox().x2, c.x2) << c.length;
      EXPECT_EQ(probe::CharAt(c.x1, 12), 0xC9) << c.length;
      EXPECT_EQ(probe::CharAt(c.x2, 15), 0xBC) << c.length;
      // Every line of the box is drawn afresh inside its frame.
      const std::string inside = probe::RowBytes(13, c.x1 + 1, c.x2 - 1);
      EXPECT_EQ(inside, Center(text.substr(0, kMaxBoxLine), c.x2 - c.x1 - 1)) << c.length;
    });
  }
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(MsgBoxTest, ErrorBoxStillOpensWhenTheMemoryIsUsedUp) {
  // The reserve has to be taken before the capacity is lowered to what is in use, since afterwards
  // there is no room for it.
  ReserveErrorBoxMemory();
  Heap.capacity = Heap.used;  // nothing left beside the reserve
  // The narrow box and the full-width box both have to open from the reserve. The second round
  // also depends on the first having taken the reserve again.
  for (int length : {10, 76}) {
    ShowErrorAndCheck(std::string(length, 'x'), [] {
      EXPECT_EQ(ErrorBox().state, 1);
      EXPECT_EQ(probe::CharAt(ErrorBox().x1, 12), 0xC9);
    });
    EXPECT_TRUE(MsgBox.errorBoxReserve) << "the reserve is taken again after the box";
  }
  EXPECT_EQ(ProgramEnd.fatalMessage, "");
}

TEST_F(MsgBoxTest, OnlyEscLeavesTheErrorBoxAndNoHotKeyIsRemembered) {
  SetHotKeys(0);
  bool helpOpened = false;
  // A static pointer can be used in a lambda without a capture, which lets the two hooks below
  // report to this test's local flag.
  static bool* opened = nullptr;
  opened = &helpOpened;
  Keys.helpViewer = [] { *opened = true; };
  Keys.questionsDialog = [] { *opened = true; };

  host.AddChar(kKeyEnter);
  host.AddChar(kKeySpace);
  host.AddExtended(kScanF1);
  host.AddExtended(kScanAltQ);
  host.AddExtended(kScanF10);
  host.AddExtended(kScanAltX);
  host.AddExtended(27);  // an extended key whose scan code is Esc's character
  host.AddChar('a');
  bool stillOpen = false;
  // This runs after all the keys that must be ignored and before Esc, so it shows that none of
  // them closed the box.
  host.AddCheck([&] { stillOpen = Windows.current == &Window(kErrorWindow); });
  host.AddChar(kKeyEsc);
  host.AddChar('q');  // the next key of the program stays in the console

  ShowError("Недопустимое число."_cp);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(helpOpened);
  EXPECT_FALSE(Keys.HotKeyHit);
  EXPECT_EQ(Keys.LastHotKey, 0);
  EXPECT_EQ(console::ReadKey(), 'q');
}

// Without a keyboard no Esc can come: the box gives up its wait and the
// program's next key wait gets the Alt-X that ends it.
TEST_F(MsgBoxTest, ErrorBoxOfAKeyboardThatIsGoneClosesAndLeavesAltXToTheProgram) {
  SetHotKeys(0);
  const Cells before = Screenful();
  host.AddChar('a');  // a key typed before the keyboard went is still ignored
  host.LoseKeyboardAfterScript();
  ShowError("Недопустимое число."_cp);
  EXPECT_EQ(Screenful(), before);
  EXPECT_FALSE(Keys.HotKeyHit);
  EXPECT_TRUE(console::KeyPressed());
  // The 0 has to come first here. If the box had swallowed half of an Alt-X, the program would
  // read 45 as an ordinary character.
  EXPECT_EQ(console::ReadKey(), 0);
  EXPECT_EQ(console::ReadKey(), kScanAltX);
}

TEST_F(MsgBoxTest, ErrorBoxBeepsAt220HzFor100ms) {
  // Moving the clock on first shows that the beep starts when the box opens: on at 250, and off
  // (frequency 0) at 250 + 100 = 350. The late Esc keeps the key from coming before the tone has
  // ended.
  console::Delay(250);
  host.AddChar(kKeyEsc, 2000);
  ShowError("Стек заполнен.    "_cp);
  const std::vector<console::ToneEvent> expected = {{250, 220}, {350, 0}};
  EXPECT_EQ(host.Tones(), expected);
}

TEST_F(MsgBoxTest, ErrorOverAWindowGivesItBackCurrentWithItsCursor) {
  WindowDesc& io = Window(kIOWindow);
  OpenWindow(io);
  GotoWindowXY(4, 7);
  host.AddChar(kKeyEsc);
  ShowError("Недопустимо:Word."_cp);
  EXPECT_EQ(Windows.current, &io);
  EXPECT_EQ(io.cursorX, 4);
  EXPECT_EQ(io.cursorY, 7);
  // The colour for further output must be the I/O window's again; otherwise the next text in it
  // would appear in the error box's colours.
  EXPECT_EQ(Windows.normalColour, io.colours[kNormal]);
}

// --- the prompt box ---------------------------------------------------------

TEST_F(MsgBoxTest, PromptWithTwoBackslashesShowsThreeCentredLines) {
  const Cells before = Screenful();
  ShowPrompt("Ещё разок.\\Не тот ответ.\\Любая кл. - продолжение.  "_cp);
  const WindowDesc& box = Window(kMessageWindow);
  const std::vector<std::string> lines = {"Ещё разок."_cp, "Не тот ответ."_cp,
                                          "Любая кл. - продолжение.  "_cp};
  // The longest line sets the width, trailing blanks included. Here it has 26 characters, so the
  // width is 28, x1 is (80 - 28) / 2 = 26 and x2 is 26 + 28 + 1 = 55. Size equals columns because
  // the text has one byte per character.
  const int width = static_cast<int>(lines[2].size()) + 2;
  EXPECT_EQ(box.y1, 14);
  // Three lines of text and the two frame rows.
  EXPECT_EQ(box.y2 - box.y1 + 1, 5);
  EXPECT_EQ(box.x1, (80 - width) / 2);
  EXPECT_EQ(box.x2, box.x1 + width + 1);
  EXPECT_EQ(probe::CharAt(box.x1, box.y1), 0xDA);  // single frame
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(probe::RowBytes(box.y1 + 1 + i, box.x1 + 1, box.x2 - 1), Center(lines[i], width));
    EXPECT_TRUE(probe::RunHasAttr(box.y1 + 1 + i, box.x1 + 1, box.x2 - 1,
                                  ColourSet(kMessageColours)[kNormal]));
  }
  EXPECT_EQ(GetCursorShape(), kHiddenCursorShape);
  EXPECT_TRUE(host.ScriptDone());  // returned without reading a key

  ClosePrompt();
  EXPECT_TRUE(Screenful() == before);
  EXPECT_EQ(GetCursorShape(), kVisibleCursor);
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(MsgBoxTest, LongPromptLinesAreCutSoTheBoxFitsTheScreen) {
  ShowPrompt(std::string(90, 'h') + "\\" + std::string(10, 'k'));
  const WindowDesc& box = Window(kMessageWindow);
  EXPECT_EQ(box.x1, 1);
  EXPECT_EQ(box.x2, 80);
  // The 90 letters are cut to 76. With a blank on each side they fill the 78 columns inside a
  // frame at columns 1 and 80.
  EXPECT_EQ(probe::RowBytes(box.y1 + 1, 2, 79), " " + std::string(76, 'h') + " ");
  ClosePrompt();
}

TEST_F(MsgBoxTest, SecondPromptUsesTheSpareBoxAndBothCloseInOrder) {
  const Cells before = Screenful();
  ShowPrompt("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "_cp);
  // Taken with the first box open: closing the second prompt must bring back exactly this, not the
  // bare screen.
  const Cells withFirst = Screenful();

  ShowPrompt("Куда записать:             "_cp);
  EXPECT_EQ(Window(kMessageWindow).state, 1);
  EXPECT_EQ(MsgBox.spareBox.state, 1);
  EXPECT_EQ(Windows.current, &MsgBox.spareBox);
  EXPECT_EQ(MsgBox.spareBox.colours, Window(kMessageWindow).colours);
  EXPECT_EQ(Windows.count, 2);

  // Each call closes one box, the latest first, so the spare box goes before the message window.
  ClosePrompt();
  EXPECT_TRUE(Screenful() == withFirst);
  EXPECT_EQ(Windows.current, &Window(kMessageWindow));
  ClosePrompt();
  EXPECT_TRUE(Screenful() == before);
  EXPECT_EQ(Windows.count, 0);

  // The boxes are placed anew for the next prompt.
  ShowPrompt("Молодец!  Любая кл. - продолжение.  "_cp);
  EXPECT_EQ(Windows.current, &Window(kMessageWindow));
  // The text has 36 characters, and two blanks make 38. The size of the longer first prompt must
  // not stick to the box.
  EXPECT_EQ(Window(kMessageWindow).x2 - Window(kMessageWindow).x1 - 1, 38);
  ClosePrompt();
  EXPECT_TRUE(Screenful() == before);
}

TEST_F(MsgBoxTest, ClosePromptClosesTheBoxEvenUnderAnotherWindow) {
  const Cells before = Screenful();
  ShowPrompt("Выполнение выделенного оператора: любая  кл. "_cp);
  OpenWindow(Window(kMainWindow));  // covers the box
  const Cells withMain = Screenful();
  ClosePrompt();
  EXPECT_EQ(Window(kMessageWindow).state, 0);
  // The box is taken out from beneath, so the window on top stays current and the visible screen
  // does not change.
  EXPECT_EQ(Windows.current, &Window(kMainWindow));
  EXPECT_TRUE(Screenful() == withMain);
  CloseWindow();
  // The main window was opened while the box was showing. If the box survived in what lies under
  // that window, it would reappear here.
  EXPECT_TRUE(Screenful() == before);
}

// --- where the prompt box goes ---------------------------------------------

int gVariables = 0;
// The two hooks below take no test context, so the table loop hands them each case's values
// through these variables.
bool gListed = false;
int gHighlighted = 0, gFirstVisible = 0;

int CountVarsForTest() { return gVariables; }
// The rows are filled in even when the result is false. The case "listing without highlight"
// relies on this: its row 12 must be ignored, giving 17 and not 16.
bool ListingForTest(int& highlighted, int& firstVisible) {
  highlighted = gHighlighted;
  firstVisible = gFirstVisible;
  return gListed;
}

TEST_F(MsgBoxTest, PromptTopRowFollowsTheHotKeySetAndTheLessonScreen) {
  struct Case {
    const char* what;
    int hotKeys;
    bool listed;
    int highlighted, firstVisible, variables, ioRow, leftRow;
    int lines;
    int top;
  };
  // Sets 1 to 3 give row 14 whatever the other values are. In set 0 a highlight 12 - 1 = 11 lines
  // down gives 16, even with the I/O cursor at row 20, while 9 - 1 = 8 lines down does not count
  // as far. In the last case three lines and the frame need 5 rows, so the top is held at 21 and
  // the box ends at row 25.
  const std::vector<Case> cases = {
      {"main menus", 3, false, 0, 0, 0, 1, 1, 1, 14},
      {"help viewer in a lesson", 2, true, 15, 1, 6, 20, 15, 1, 14},
      {"questions dialog", 1, false, 0, 0, 4, 20, 1, 2, 14},
      {"lesson, nothing declared", 0, false, 0, 0, 0, 1, 1, 1, 17},
      {"highlight far down the listing", 0, true, 12, 1, 3, 20, 1, 1, 16},
      {"highlight 8 lines down is not far", 0, true, 9, 1, 0, 1, 1, 1, 17},
      {"listing without highlight", 0, false, 12, 1, 0, 1, 1, 1, 17},
      {"I/O cursor low on the screen", 0, false, 0, 0, 3, 14, 1, 1, 12},
      {"I/O cursor at the limit", 0, false, 0, 0, 3, 13, 1, 1, 14},
      {"left window cursor decides", 0, false, 0, 0, 6, 5, 12, 1, 14},
      {"declared variables decide", 0, false, 0, 0, 6, 5, 3, 1, 11},
      {"kept on the screen", 0, false, 0, 0, 0, 24, 1, 3, 21},
  };
  MsgBox.placement = {CountVarsForTest, ListingForTest};
  for (const Case& c : cases) {
    SetHotKeys(c.hotKeys);
    gListed = c.listed;
    gHighlighted = c.highlighted;
    gFirstVisible = c.firstVisible;
    gVariables = c.variables;
    Window(kIOWindow).cursorY = static_cast<std::uint8_t>(c.ioRow);
    Window(kLeftWindow).cursorY = static_cast<std::uint8_t>(c.leftRow);
    std::string text = "Строка"_cp;
    for (int i = 1; i < c.lines; ++i) text += "\\Ещё"_cp;
    ShowPrompt(text);
    EXPECT_EQ(Window(kMessageWindow).y1, c.top) << c.what;
    EXPECT_EQ(Window(kMessageWindow).y2, c.top + c.lines + 1) << c.what;
    // The box must be closed in every pass; with it still open the next prompt would go to the
    // spare box, and the message window would keep its old row.
    ClosePrompt();
  }
}

TEST_F(MsgBoxTest, ALessonWithoutIOWindowIgnoresTheRowAnEarlierLessonLeft) {
  SetHotKeys(0);
  WindowDesc& io = Window(kIOWindow);
  io.cursorY = 16;  // left by an earlier lesson
  // With x1 at 0 the cursor row must not count. Row 16 would otherwise move the box, as row 14
  // already does in the table above.
  io.x1 = 0;        // this lesson has no I/O window
  Window(kLeftWindow).cursorY = 1;
  ShowPrompt("Нажми F1 - подсказка"_cp);
  EXPECT_EQ(Window(kMessageWindow).y1, 17);
  ClosePrompt();
}

TEST_F(MsgBoxTest, WithoutLessonHooksALessonPromptSitsAtRow17) {
  SetHotKeys(0);
  // Both cursors are at the top, so only the absent hooks are tested: the result is the same row
  // 17 as for a lesson with nothing declared and nothing listed.
  Window(kIOWindow).cursorY = 1;
  Window(kLeftWindow).cursorY = 1;
  ShowPrompt("Нажми F1 - подсказка"_cp);
  EXPECT_EQ(Window(kMessageWindow).y1, 17);
  ClosePrompt();
}

}  // namespace
