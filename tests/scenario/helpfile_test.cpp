// The help file at start-up and when blocks are read: a missing or bad
// NIMBO.HLP stops the program with its message in a visible error box; a
// good file gives its index and lines; a file whose numbers lie is read
// without going beyond the program's buffers. Each test works in a fresh
// current directory of its own.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/headless.h"
#include "leafbind/helpwriter.h"
#include "lesson/helpfile.h"
#include "lesson/lessonrun.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/shellstate.h"
#include "screen/windows.h"
#include "shell/settingsblock.h"
#include "support/screen_probe.h"
#include "support/watchdog.h"
#include "support/clean_start.h"

namespace {

namespace fs = std::filesystem;

const std::string kBadFileText = "Плохой спр. файл. Выполните прог LEAFBIND.EXE."_cp;
const std::string kReadErrorText = "Ош.Вв/Выв 100, файл NIMBO.HLP: Диск: ош. чтения"_cp;

void PutNumber(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k));
}

class HelpFileTest : public testing::Test {
 protected:
  void SetUp() override {
    StartClean(host);
    AllocScreenScratch();
    InitWindows();

    std::string pattern = (fs::temp_directory_path() / "helpfile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    ResetHelpFileState();
    console::Stop();
    ResetMsgBoxState();
    ResetWindowState();
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  static void WriteHelpFile(const std::string& bytes) {
    std::ofstream("NIMBO.HLP", std::ios::binary) << bytes;
  }

  // Opens the help file expecting the refusal: the text in the error box on
  // a cleared screen, which Esc closes; then the fatal stop without message.
  void ExpectRefusal(const std::string& text) {
    bool seen = false;
    host.AddCheck([&] {
      seen = true;
      const WindowDesc& box = Window(kErrorWindow);
      const std::string shown = probe::RowBytes(box.y1 + 1, box.x1 + 1, box.x2 - 1);
      EXPECT_NE(shown.find(text), std::string::npos) << probe::ScreenText();
      // The box has its colours although the start-up has not chosen them yet.
      const std::uint8_t normal = ColourSet(kErrorColours)[kNormal];
      EXPECT_NE(normal, 0);
      EXPECT_EQ(probe::AttrAt(box.x1 + 1, box.y1 + 1), normal);
      // Outside the box the screen is cleared in attribute 7.
      EXPECT_EQ(probe::CharAt(1, 1), ' ');
      EXPECT_EQ(probe::AttrAt(1, 1), 7);
      EXPECT_EQ(probe::AttrAt(80, 24), 7);
    });
    host.AddChar(kKeyEsc);
    EXPECT_THROW(OpenHelpFile(), FatalStop);
    EXPECT_TRUE(seen);
    EXPECT_EQ(ProgramEnd.fatalMessage, "");
    EXPECT_EQ(HelpFile.file, nullptr);
  }

  void ExpectReadFailure(const std::function<void()>& step) {
    ProgramEnd.fatalMessage.clear();
    EXPECT_THROW(step(), FatalStop);
    EXPECT_EQ(ProgramEnd.fatalMessage, kReadErrorText);
  }

  console::HeadlessHost host;
  fs::path dir_, previous_;
};

// A file of two topics, as the help compiler writes it.
std::string SmallHelpFile() {
  leafbind::HelpTopics topics;
  topics[0].helpLines = {"~Меню~"_cp, ""};
  topics[3].introLines = {"Символы \\"_cp, "и коды."_cp};
  topics[3].questions = {{"Код 'A'?"_cp, {"64", "65"}, "Увы!! 65."_cp, 2}};
  return leafbind::BuildHelpFile(topics);
}

TEST_F(HelpFileTest, MissingFileIsRefusedInTheErrorBox) {
  ExpectRefusal("Не найти   NIMBO.HLP."_cp);
}

// A directory, a FIFO or a device under the name is no help file: refused
// as a missing one, at once (a FIFO without a writer would block an open).
TEST_F(HelpFileTest, WhatIsNoRegularFileIsRefusedAsMissingWithoutWaiting) {
  const std::pair<const char*, std::function<void()>> kinds[] = {
      {"a directory", [] { fs::create_directory("NIMBO.HLP"); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("NIMBO.HLP", 0666), 0); }},
      {"a device", [] { fs::create_symlink("/dev/zero", "NIMBO.HLP"); }},
  };
  const Watchdog watchdog(20);
  for (const auto& [what, make] : kinds) {
    SCOPED_TRACE(what);
    make();
    ExpectRefusal("Не найти   NIMBO.HLP."_cp);
    fs::remove("NIMBO.HLP");
  }
}

TEST_F(HelpFileTest, FilesWithoutTheSignatureAreBad) {
  const std::string good = SmallHelpFile();
  std::string wrongSignature = good;
  wrongSignature[0] = 'q';
  const std::string cases[] = {
      wrongSignature,
      std::string(20, 'Q'),
      std::string(),
      good.substr(0, 32),   // the signature alone
      good.substr(0, 100),  // the index cut short
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    WriteHelpFile(bytes);
    ExpectRefusal(kBadFileText);
  }
}

TEST_F(HelpFileTest, GoodFileGivesItsIndexAndLines) {
  WriteHelpFile(SmallHelpFile());
  OpenHelpFile();
  ASSERT_NE(HelpFile.file, nullptr);
  EXPECT_EQ(Window(kHelpWindow).colours, ColourSet(kHelpColours));
  EXPECT_EQ(Window(kStartWindow).colours, ColourSet(kStartColours));

  const HelpIndexEntry& menus = HelpTopic(0);
  EXPECT_EQ(menus.helpOffset, kHelpBlocksOffset);
  EXPECT_EQ(menus.helpLines, 2);
  EXPECT_EQ(menus.introLines, 0);
  const HelpIndexEntry& chars = HelpTopic(3);
  EXPECT_EQ(chars.introLines, 2);
  EXPECT_EQ(chars.questionCount, 1);
  EXPECT_EQ(HelpTopic(29).helpLines, 0);
  EXPECT_EQ(HelpTopic(-1).questionsOffset, 0);

  SeekHelpFile(menus.helpOffset);
  EXPECT_EQ(ReadHelpLine(), "~Меню~"_cp);
  EXPECT_EQ(ReadHelpLine(), "");
  SeekHelpFile(chars.introOffset);
  EXPECT_EQ(ReadHelpLine(), "Символы \\"_cp);
  EXPECT_EQ(ReadHelpLine(), "и коды."_cp);
  SeekHelpFile(chars.questionsOffset);
  EXPECT_EQ(ReadHelpLine(), "Код 'A'?"_cp);
  EXPECT_EQ(ReadHelpByte(), 2);
  EXPECT_EQ(ReadHelpLine(), "64");
  EXPECT_EQ(ReadHelpLine(), "65");
  EXPECT_EQ(ReadHelpLine(), "Увы!! 65."_cp);
  EXPECT_EQ(ReadHelpByte(), 2);
  // The end of the file: no more bytes, short texts.
  EXPECT_EQ(ReadHelpByte(), 0);
  EXPECT_EQ(ReadHelpLine(), "");
}

TEST_F(HelpFileTest, LyingNumbersAreReadSafely) {
  std::string bytes = SmallHelpFile();
  const std::size_t entry5 = kHelpIndexOffset + 5 * kHelpIndexEntrySize;
  PutNumber(bytes, entry5 + 12, 60000, 2);  // help lines
  PutNumber(bytes, entry5 + 14, 60000, 2);  // introduction lines: no buffer to keep
  PutNumber(bytes, entry5 + 16, 60000, 2);  // questions
  const long longLine = static_cast<long>(bytes.size());
  bytes += static_cast<char>(200);
  for (int k = 0; k < 200; ++k) bytes += static_cast<char>('a' + k % 26);
  bytes += "\x03" "end";
  const long truncated = static_cast<long>(bytes.size());
  bytes += "\x50" "short";
  WriteHelpFile(bytes);
  OpenHelpFile();

  EXPECT_EQ(HelpTopic(5).helpLines, kMaxHelpLines);
  EXPECT_EQ(HelpTopic(5).introLines, 60000);
  EXPECT_EQ(HelpTopic(5).questionCount, kMaxQuestions);

  SeekHelpFile(longLine);
  const std::string first = ReadHelpLine();
  EXPECT_EQ(first.size(), static_cast<std::size_t>(kMaxHelpLineLength));
  EXPECT_EQ(first.substr(0, 3), "abc");
  EXPECT_EQ(ReadHelpLine(), "end");  // the rest of the long line is skipped

  SeekHelpFile(truncated);
  EXPECT_EQ(ReadHelpLine(), "short");
  EXPECT_EQ(ReadHelpLine(), "");
  // Far beyond the end: nothing to read, nothing fails.
  SeekHelpFile(1L << 30);
  EXPECT_EQ(ReadHelpByte(), 0);
  EXPECT_EQ(ReadHelpLine(), "");
}

// An index may claim more introduction lines than the file holds. Those
// past its end are empty paragraphs: a few of them move the text up, a
// window's height of them leave the left window blank, and more of them
// change nothing, so they cost the screen nothing either.
TEST_F(HelpFileTest, IntroductionLinesPastTheEndOfTheFileLeaveTheWindowBlankAtOnce) {
  leafbind::HelpTopics topics;
  topics[3].introLines = {"Символы \\"_cp, "и коды."_cp};  // the last block of the file
  const std::string bytes = leafbind::BuildHelpFile(topics);
  const std::size_t entry3 = kHelpIndexOffset + 3 * kHelpIndexEntrySize;
  const WindowDesc& left = Window(kLeftWindow);
  const int rows = left.y2 - left.y1 - 1;
  struct Shown {
    std::string firstRow;
    int cursorY = 0;
    long screenWrites = 0;
    bool blank = true;
  };
  const auto show = [&](std::uint32_t claimed) {
    std::string file = bytes;
    PutNumber(file, entry3 + 14, claimed, 2);
    WriteHelpFile(file);
    OpenHelpFile();
    Shell.LessonNumber = 3;
    const long before = Screen.screenWrites;
    ShowIntroText();
    Shown shown;
    shown.screenWrites = Screen.screenWrites - before;
    shown.cursorY = left.cursorY;
    shown.firstRow = probe::RowText(left.y1 + 1, left.x1 + 2, left.x1 + 16);
    for (int r = left.y1 + 1; r < left.y2; ++r)
      shown.blank = shown.blank && probe::RowText(r, left.x1 + 1, left.x2 - 1).find_first_not_of(' ') ==
                                       std::string::npos;
    ResetHelpFileState();
    return shown;
  };
  // As written: one paragraph of two joined lines.
  EXPECT_EQ(show(2).firstRow, "Символы и коды.");
  // Two empty paragraphs after it: the text stays, the cursor is two rows on.
  const Shown two = show(4);
  EXPECT_EQ(two.firstRow, "Символы и коды.");
  EXPECT_EQ(two.cursorY, 3);
  // Enough of them scroll the text out; the cursor stays on the last row.
  const Shown scrolledOut = show(static_cast<std::uint32_t>(2 + rows + 1));
  EXPECT_TRUE(scrolledOut.blank);
  EXPECT_EQ(scrolledOut.cursorY, rows);
  const Shown claimedMost = show(65535);
  EXPECT_TRUE(claimedMost.blank);
  EXPECT_EQ(claimedMost.cursorY, rows);
  EXPECT_LE(claimedMost.screenWrites, show(1000).screenWrites);
  EXPECT_LT(claimedMost.screenWrites, 100L * (rows + 2)) << "every empty line written on its own";
}

TEST_F(HelpFileTest, ReadFailuresEndTheProgram) {
  WriteHelpFile(SmallHelpFile());
  OpenHelpFile();
  ExpectReadFailure([] { SeekHelpFile(-1); });

  // A stream that cannot be read stands for a failing disk.
  ResetHelpFileState();
  HelpFile.file = std::fopen("WRITE.ONLY", "w");
  ASSERT_NE(HelpFile.file, nullptr);
  ExpectReadFailure([] { ReadHelpByte(); });
  std::clearerr(HelpFile.file);
  ExpectReadFailure([] { ReadHelpLine(); });

  ResetHelpFileState();
  EXPECT_EQ(HelpFile.file, nullptr);
  EXPECT_THROW(ReadHelpLine(), FatalStop);
  EXPECT_EQ(ProgramEnd.fatalMessage, "Ош.Вв/Выв 103, файл NIMBO.HLP: Файл не открыт"_cp);
}

}  // namespace
