// The help viewer through the key reader: the page and its colours, the
// scrolling and paging rules, the way back into a lesson or the main menus,
// hot keys inside it, and the F2 export of the text into a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "runtime/cp866.h"
#include "support/help_scenario.h"
#include "support/watchdog.h"

namespace {

using namespace helptest;
using Cells = std::array<std::uint8_t, console::kScreenBytes>;

const std::string kEndLine = "КОНЕЦ  СПРАВКИ"_cp;

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Row r (1..22) of the help window's interior.
std::string HelpRow(int r) { return probe::RowBytes(1 + r, 2, 79); }
std::string ShownLine(const std::string& text) { return PadRight(" " + text, 78); }

// The 22 rows show numbered lines from top on, then the end line, then blanks.
void ExpectPage(int top, int lineCount) {
  EXPECT_EQ(HelpViewer.topLine, top);
  for (int r = 1; r <= kHelpRows; ++r) {
    const int l = top + r - 1;
    if (l <= lineCount)
      EXPECT_EQ(HelpRow(r), ShownLine("line " + std::to_string(l))) << "row " << r;
    else if (l == lineCount + 1)
      EXPECT_EQ(HelpRow(r), Center(kEndLine, 78)) << "row " << r;
    else
      EXPECT_EQ(HelpRow(r), std::string(78, ' ')) << "row " << r;
  }
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Cells Screenful() { return console::Console.cells; }

// Rows 1..24: everything but the key bar.
bool SameAboveKeyBar(const Cells& a, const Cells& b) {
  return std::equal(a.begin(), a.begin() + 24 * 160, b.begin());
}

class HelpViewerTest : public HelpScenario {
 protected:
  void UseHelpLines(int topic, std::vector<std::string> lines) {
    helpfile::Topic t;
    t.help = std::move(lines);
    UseHelpFile({{topic, t}});
  }
};

// --- the page ---------------------------------------------------------------

TEST_F(HelpViewerTest, EmptyTopicShowsOnlyTheEndLineAndNoKeyMovesIt) {
  UseHelpLines(1, {});
  InLesson();
  Press({kScanF1, kScanDown, kScanPgDn, kScanEnd, kScanUp, kScanPgUp, kScanHome});
  bool checked = false;
  Check([&] {
    checked = true;
    EXPECT_EQ(HelpViewer.pageLineCount, 1);
    ExpectPage(1, 0);
    EXPECT_TRUE(probe::RunHasAttr(2, 2, 79, kInverseAttr));
    for (int r = 2; r <= kHelpRows; ++r) EXPECT_TRUE(probe::RunHasAttr(1 + r, 2, 79, kNormalAttr));
  });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(checked);
}

TEST_F(HelpViewerTest, TwentyOneLinesFitOnOnePage) {
  UseHelpLines(1, NumberedLines(21));
  InLesson();
  Press({kScanF1});
  Check([] { ExpectPage(1, 21); });
  Press({kScanDown, kScanPgDn, kScanEnd});
  Check([] { ExpectPage(1, 21); });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(HelpViewerTest, PagesAndLinesThroughAHundredLines) {
  UseHelpLines(1, NumberedLines(100));
  InLesson();
  Press({kScanF1});
  // Each key and the top line it leads to; the page is checked in full, so
  // that a row scrolled the wrong way or drawn from the wrong line shows.
  const std::vector<std::pair<Scan, int>> steps = {
      {kScanPgDn, 23}, {kScanPgDn, 45}, {kScanPgDn, 67}, {kScanPgDn, 80},
      {kScanPgDn, 80}, {kScanDown, 80}, {kScanEnd, 80},  {kScanUp, 79},
      {kScanUp, 78},   {kScanDown, 79}, {kScanDown, 80}, {kScanPgUp, 58},
      {kScanHome, 1},  {kScanUp, 1},    {kScanDown, 2},  {kScanDown, 3},
      {kScanPgUp, 1},  {kScanEnd, 80},
  };
  for (const auto& [scan, top] : steps) {
    Press({scan});
    Check([top = top] { ExpectPage(top, 100); });
  }
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
}

TEST_F(HelpViewerTest, ColourSwitchesAndLongLinesKeepToTheirRow) {
  UseHelpLines(1, {"a\x02" "b\x02" "c", std::string(80, 'x'), "d\x02" "e", "next"});
  InLesson();
  Press({kScanF1});
  Check([] {
    EXPECT_EQ(HelpRow(1), ShownLine("abc"));
    const std::uint8_t expected[] = {kNormalAttr, kNormalAttr, kHighAttr, kNormalAttr};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(probe::AttrAt(2 + c, 2), expected[c]) << c;
    EXPECT_TRUE(probe::RunHasAttr(2, 6, 79, kNormalAttr));

    // The line is cut at the window's edge instead of running on.
    EXPECT_EQ(HelpRow(2), " " + std::string(77, 'x'));
    EXPECT_EQ(probe::CharAt(80, 3), 0xBA);  // the frame

    EXPECT_EQ(HelpRow(3), ShownLine("de"));
    EXPECT_EQ(probe::AttrAt(4, 4), kHighAttr);
    EXPECT_TRUE(probe::RunHasAttr(4, 5, 79, kNormalAttr));
    EXPECT_EQ(HelpRow(4), ShownLine("next"));
  });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
}

// --- the way back -----------------------------------------------------------

TEST_F(HelpViewerTest, InALessonEscGivesZeroAndTheNextF1ShowsTheSamePlace) {
  UseHelpLines(1, NumberedLines(100));
  InLesson();
  for (int row = 1; row <= 24; ++row)
    WriteCells(std::string(80, static_cast<char>('A' + row)), 1, row, 0x07);
  ShowKeyBar(kHelpBarLesson);
  const std::string helpBar = probe::RowBytes(25);
  ShowKeyBar(kStandardLessonBar);
  SetCursorShape(0x0607);
  console::SetTextAttr(0x1F);
  console::SetCursor(10, 5);
  const Cells before = Screenful();

  Press({kScanF1});
  Check([&] {
    EXPECT_EQ(probe::RowBytes(25), helpBar);
    EXPECT_EQ(Keys.currentNumber, 2);
  });
  Press({kScanPgDn});
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_FALSE(Keys.HotKeyHit);
  EXPECT_EQ(Keys.currentNumber, 0);
  EXPECT_EQ(Keys.current.bits, kHotKeySets[0].bits);
  EXPECT_EQ(Screenful(), before);
  EXPECT_EQ(GetCursorShape(), 0x0607);
  EXPECT_EQ(console::TextAttr(), 0x1F);
  EXPECT_EQ(console::CursorColumn(), 10);
  EXPECT_EQ(console::CursorRow(), 5);

  Press({kScanF1});
  Check([] { ExpectPage(23, 100); });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);

  // The next lesson reads its help anew.
  ClearHelpLoaded();
  Press({kScanF1});
  Check([] { ExpectPage(1, 100); });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
}

TEST_F(HelpViewerTest, HotKeysInsideHelpTravelOutAndLeaveTheWindowToTheLesson) {
  UseHelpLines(1, NumberedLines(5));
  for (Scan scan : {kScanAltX, kScanF10}) {
    InLesson();
    Press({kScanF1, scan});
    EXPECT_EQ(Read(), kKeyF1);
    EXPECT_TRUE(Keys.HotKeyHit);
    EXPECT_EQ(Keys.LastHotKey, scan == kScanAltX ? kKeyAltX : kKeyF10);
    EXPECT_EQ(Windows.current, &Window(kHelpWindow));
  }
}

TEST_F(HelpViewerTest, FromTheMainMenusF10IsNoKeyAndEscBringsTheMenusBack) {
  helpfile::Topic menus;
  menus.help = NumberedLines(30);
  UseHelpFile({{0, menus}});
  InMainMenus();
  ShowKeyBar(kMainMenuBar);
  const std::string menuBar = probe::RowBytes(25);

  Press({kScanF1, kScanPgDn, kScanF10});
  Check([] {
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(Windows.current, &Window(kHelpWindow));
    ExpectPage(10, 30);
  });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(Keys.currentNumber, 3);
  EXPECT_EQ(Keys.current.bits, kHotKeySets[3].bits);
  EXPECT_EQ(probe::RowBytes(25), menuBar);
  EXPECT_EQ(Window(kHelpWindow).state, 0);

  // In the menus the text is read anew at every F1; Alt-X stops at once.
  Press({kScanF1});
  Check([] { ExpectPage(1, 30); });
  Press({kScanAltX});
  EXPECT_EQ(Read(), kKeyF1);
  EXPECT_EQ(Keys.LastHotKey, kKeyAltX);
  EXPECT_EQ(Keys.currentNumber, 3);
  EXPECT_EQ(Window(kHelpWindow).state, 1);
}

// --- F2: the text into a file -------------------------------------------------

class HelpExportTest : public HelpViewerTest {
 protected:
  void SetUp() override {
    HelpViewerTest::SetUp();
    UseHelpLines(1, {"a\x02" "b\x02" "c", "", "Привет, Паскаль"_cp, "┌─┬─┐ │ ╔═╗ ░▒▓█"_cp});
    InLesson();
  }
  // F2 in the viewer with the name typed and Enter.
  void ExportAs(const std::string& name) {
    Press({kScanF1, kScanF2});
    Type(name);
    Key(kKeyEnter);
  }
  bool OnlyTheHelpFileIsThere() const {
    auto entries = std::filesystem::directory_iterator(Directory());
    return std::distance(begin(entries), end(entries)) == 1;
  }
};

TEST_F(HelpExportTest, WritesTheLinesWithoutColourSwitchesAndPutsTheScreenBack) {
  Cells help{};
  Press({kScanF1});
  Check([&] { help = Screenful(); });
  Press({kScanF2});
  Check([] {
    const WindowDesc& box = Window(kMessageWindow);
    EXPECT_EQ(box.y1, 14);
    EXPECT_EQ(PromptLines(), BoxedLines({"Куда записать:             "_cp}));
    EXPECT_EQ(console::CursorColumn(), box.x1 + 17);
    EXPECT_EQ(console::CursorRow(), box.y1 + 1);
  });
  Type("OUT.TXT");
  Key(kKeyEnter);
  Check([&] {
    EXPECT_EQ(Window(kMessageWindow).state, 0);
    EXPECT_TRUE(SameAboveKeyBar(Screenful(), help));
  });
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  // UTF-8 with line feeds, the box and line characters included.
  EXPECT_EQ(FileText(Directory() / "OUT.TXT"), "abc\n\nПривет, Паскаль\n┌─┬─┐ │ ╔═╗ ░▒▓█\n");
}

TEST_F(HelpExportTest, NeverOverwritesAFile) {
  std::ofstream(Directory() / "OLD.TXT") << "keep";
  ExportAs("OLD.TXT");
  Check([] { EXPECT_EQ(ErrorText(), "Уже имеется в наличии."_cp); });
  Key(kKeyEsc);  // the error box
  Key(kKeyEsc);  // the viewer
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(FileText(Directory() / "OLD.TXT"), "keep");
}

TEST_F(HelpExportTest, WritesNothingForAnEmptyNameOrAHotKeyAtThePrompt) {
  Press({kScanF1, kScanF2});
  Key(kKeyEnter);
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(OnlyTheHelpFileIsThere());

  Press({kScanF1, kScanF2});
  Type("NEW.TXT");
  Press({kScanF10});
  EXPECT_EQ(Read(), kKeyF1);
  EXPECT_TRUE(Keys.HotKeyHit);
  EXPECT_EQ(Keys.LastHotKey, kKeyF10);
  EXPECT_EQ(Window(kMessageWindow).state, 0);
  EXPECT_TRUE(OnlyTheHelpFileIsThere());
}

TEST_F(HelpExportTest, RefusesANameOutsideTheCurrentDirectory) {
  std::filesystem::create_directory(Directory() / "sub");
  ExportAs("sub/X.TXT");
  Check([] { EXPECT_EQ(ErrorText(), "Не открыть sub/X.TXT."_cp); });
  Key(kKeyEsc);
  Key(kKeyEsc);
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(Directory() / "sub"));
}

// Under the name typed lies something that is no plain file: the export
// refuses it at once (a FIFO never blocks it) and writes nothing anywhere.
TEST_F(HelpExportTest, RefusesWhatIsNoRegularFileWithoutWaiting) {
  namespace fs = std::filesystem;
  const fs::path dir = Directory();
  fs::create_directory(dir / "elsewhere");
  ASSERT_EQ(::mkfifo((dir / "PIPE.TXT").c_str(), 0666), 0);
  fs::create_symlink(dir / "elsewhere" / "NEW.TXT", dir / "LINK.TXT");  // dangling
  fs::create_directory(dir / "DIR.TXT");
  const Watchdog watchdog(20);
  for (const char* name : {"PIPE.TXT", "LINK.TXT", "DIR.TXT"}) {
    SCOPED_TRACE(name);
    ExportAs(name);
    Check([name] { EXPECT_EQ(ErrorText(), "Не открыть "_cp + name + "."); });
    Key(kKeyEsc);  // the error box
    Key(kKeyEsc);  // the viewer
    EXPECT_EQ(Read(), 0);
  }
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
  EXPECT_TRUE(fs::is_empty(dir / "DIR.TXT"));
  EXPECT_TRUE(fs::is_fifo(dir / "PIPE.TXT"));
}

// Files may grow to 4 bytes while it lives: the second line fails.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(HelpExportTest, ReportsTheFirstFailedWriteOnceAndStops) {
  ExportAs("BIG.TXT");
  Check([] { EXPECT_EQ(ErrorText(), "Сбоит по записи  BIG.TXT."_cp); });
  Key(kKeyEsc);
  // A second error box would take this Esc and leave the script short.
  Check([] { EXPECT_EQ(Windows.current, &Window(kHelpWindow)); });
  Key(kKeyEsc);
  {
    const FileSizeLimit limit;
    EXPECT_EQ(Read(), 0);
  }
  EXPECT_EQ(FileText(Directory() / "BIG.TXT"), "abc\n");
}

}  // namespace
