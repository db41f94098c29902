// The settings saved into the program file: the marker scan over the file's
// tail, the save through the prompt and error boxes, and the block read back
// at start-up. Each test works in a fresh directory of its own, made the
// current directory, with a fake program file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/colours.h"
#include "screen/ioerror.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/settings.h"
#include "shell/settingsblock.h"
#include "shell/startup.h"
#include "support/screen_probe.h"
#include "support/clean_start.h"
#include "support/run_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Filler(std::size_t size) {
  Bytes bytes(size);
  // Never the length byte 24, so that only the cases place one.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 200 + 30);
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes MarkerBytes() {
  const std::string marker = SettingsMarker();
  return Bytes(marker.begin(), marker.end());
}

Bytes BlockBytes(const SettingsBlock& block) {
  const auto bytes = SettingsToBytes(block);
  return Bytes(bytes.begin(), bytes.end());
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes, fs::perms mode = fs::perms(0755)) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  fs::permissions(path, mode);
}

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    StartCleanWithWindows(host);
    SetHotKeys(3);

    home = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "nimbo-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(home);
    fs::remove_all(dir);
    console::Stop();
    ResetMsgBoxState();
    ResetWindowState();
    ResetSavedSettings();
  }

  // A program file as the build delivers it: program bytes and the trailer.
  Bytes DeliveredProgram(std::size_t programSize = 5000) {
    return Join({Filler(programSize), SettingsTrailer(SettingsBlock{})});
  }

  // Runs SaveSettings, leaving any error box with Esc; gives the text of the
  // error box's first row ("" when none was shown).
  std::string SaveAndReadError(bool* promptWasOpen = nullptr) {
    std::string shown;
    bool draining = false;
    host.AddCheck([&] {
      if (draining) return;
      const WindowDesc& box = Window(kErrorWindow);
      shown = TrimRight(TrimLeft(probe::RowBytes(box.y1 + 1, box.x1 + 1, box.x2 - 1)));
      if (promptWasOpen) *promptWasOpen = Window(kMessageWindow).state == 1;
    });
    host.AddChar(kKeyEsc);
    SaveSettings();
    if (!host.ScriptDone()) {  // no error box took the Esc
      draining = true;
      console::ReadKey();
    }
    return shown;
  }

  console::HeadlessHost host;
  fs::path home, dir;
};

// --- the marker scan ---------------------------------------------------------

TEST_F(SettingsTest, MarkerIsFoundOnlyAsTheWholeSequenceInTheLastTwoThousandBytes) {
  const Bytes marker = MarkerBytes();
  const Bytes text(marker.begin() + 1, marker.end());
  const Bytes block = BlockBytes(SettingsBlock{});
  struct Case {
    const char* what;
    Bytes file;
    long expected;
  };
  const std::vector<Case> cases = {
      {"as delivered", DeliveredProgram(5000), 5001},
      {"short file", Join({Filler(10), marker, block}), 10},
      {"no marker", Filler(4000), -1},
      {"text without its length byte", Join({Filler(3000), {'x'}, text, block}), -1},
      {"text after another length byte", Join({Filler(3000), {25}, text, block}), -1},
      {"false start, then the marker",
       Join({Filler(3000), {24, marker[1], marker[2], 'x'}, marker, block}), 3004},
      {"a mismatching 24 is not a new start", Join({Filler(3000), {24}, marker, block}), -1},
      {"marker cut by the end", Join({Filler(3000), Bytes(marker.begin(), marker.end() - 1)}), -1},
      {"first of two markers", Join({Filler(3000), marker, block, marker, block}), 3000},
      {"marker just before the tail", Join({Filler(100), marker, Filler(1976)}), -1},
      {"marker at the tail's first byte", Join({Filler(100), marker, Filler(1975)}), 100},
  };
  for (const Case& c : cases) {
    WriteFile("PROG.BIN", c.file);
    EXPECT_EQ(FindSettingsMarker("PROG.BIN"), c.expected) << c.what;
  }
  EXPECT_EQ(FindSettingsMarker("NO.SUCH"), -1);
  WriteFile("NIMBO.EXE", DeliveredProgram(7000));
  EXPECT_EQ(FindSettingsMarker(), 7001);
}

TEST_F(SettingsTest, TrailerPutsTheMarker1300BytesBeforeTheEndWhateverPrecedesIt) {
  const Bytes trailer = SettingsTrailer(SettingsBlock{});
  // A program whose last byte is a length byte does not hide the marker.
  const Bytes file = Join({Filler(3000), {24}, trailer});
  WriteFile("NIMBO.EXE", file);
  const long at = FindSettingsMarker();
  EXPECT_EQ(at, static_cast<long>(file.size()) - kSettingsMarkerFromEnd);
  const Bytes block(file.begin() + at + kSettingsMarkerSize,
                    file.begin() + at + kSettingsMarkerSize + kSettingsBlockSize);
  EXPECT_EQ(block, BlockBytes(SettingsBlock{}));
}

// --- saving ------------------------------------------------------------------

TEST_F(SettingsTest, SaveWritesTheBlockInPlaceKeepingLengthAndMode) {
  const Bytes delivered = DeliveredProgram();
  WriteFile("NIMBO.EXE", delivered, fs::perms(0751));
  const Bytes screenBefore(console::Console.cells.begin(), console::Console.cells.end());

  SavedSettings.savedMark = 0;
  SavedSettings.showHexBin = 1;
  SavedSettings.colourTable[kErrorColours - 1][kNormal] = 0x2E;
  SavedSettings.monochromeTable[kKeyBarColours - 1][kHigh] = 0x07;
  console::Console.snowWait = false;
  EXPECT_EQ(SaveAndReadError(), "");

  SettingsBlock expected = SavedSettings;
  expected.savedMark = 1;
  expected.snowWait = 0;
  EXPECT_EQ(SavedSettings.savedMark, 1);
  Bytes wanted = delivered;
  const Bytes block = BlockBytes(expected);
  std::copy(block.begin(), block.end(), wanted.begin() + 5001 + kSettingsMarkerSize);
  const Bytes saved = ReadFile("NIMBO.EXE");
  EXPECT_EQ(saved, wanted);
  EXPECT_EQ(fs::status("NIMBO.EXE").permissions(), fs::perms(0751));
  EXPECT_FALSE(fs::exists("NIMBO.EXE.new"));
  EXPECT_EQ(Windows.count, 0);  // the prompt is closed again
  EXPECT_EQ(Bytes(console::Console.cells.begin(), console::Console.cells.end()), screenBefore);

  // Saving again writes the same bytes at the same place.
  EXPECT_EQ(SaveAndReadError(), "");
  EXPECT_EQ(ReadFile("NIMBO.EXE"), saved);
}

TEST_F(SettingsTest, SaveWithoutTheProgramFileShowsTheErrorAndWritesNothing) {
  EXPECT_EQ(SaveAndReadError(), "Не  найден NIMBO.EXE."_cp);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(SettingsTest, SaveIntoAFileWithoutMarkerShowsTheErrorUnderThePrompt) {
  struct Case {
    const char* what;
    Bytes file;
  };
  const Bytes marker = MarkerBytes();
  const std::vector<Case> cases = {
      {"no marker", Filler(6000)},
      {"block cut by the end", Join({Filler(6000), marker, Filler(100)})},
  };
  for (const Case& c : cases) {
    WriteFile("NIMBO.EXE", c.file);
    SavedSettings.savedMark = 0;
    bool promptWasOpen = false;
    EXPECT_EQ(SaveAndReadError(&promptWasOpen), "Плохой файл NIMBO.EXE."_cp) << c.what;
    EXPECT_TRUE(promptWasOpen) << c.what;
    EXPECT_EQ(ReadFile("NIMBO.EXE"), c.file) << c.what;
    EXPECT_EQ(SavedSettings.savedMark, 0) << c.what;
    EXPECT_EQ(Windows.count, 0) << c.what;
  }
}

// The names in the directory, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SettingsTest, FailedWriteEndsTheProgramAndLeavesTheFileWhole) {
  const Bytes delivered = DeliveredProgram();
  WriteFile("NIMBO.EXE", delivered);
  // Files may grow to 100 bytes: the new program file cannot be written.
  // The program ignores SIGXFSZ, so the write fails instead of the program.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 100;
  const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(SaveSettings(), FatalStop);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(ProgramEnd.fatalMessage, FileErrorMessage(kIODiskWriteError, "NIMBO.EXE"))
      << cp866::ToUtf8(ProgramEnd.fatalMessage);
  EXPECT_EQ(ReadFile("NIMBO.EXE"), delivered);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"NIMBO.EXE"}) << "the new file stays behind";
}

// Whatever lies beside the program under the name of an earlier fixed
// temporary, the save makes a new file of its own and writes nothing else.
TEST_F(SettingsTest, SaveIgnoresWhatLiesUnderTheOldTemporaryName) {
  fs::create_directory("elsewhere");
  const Bytes victim = Filler(300);
  WriteFile("elsewhere/VICTIM", victim, fs::perms(0600));
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a link to a file elsewhere", [] { fs::create_symlink("elsewhere/VICTIM", "NIMBO.EXE.new"); }},
      {"a dangling link", [] { fs::create_symlink("elsewhere/MADE", "NIMBO.EXE.new"); }},
      {"a directory", [] { fs::create_directory("NIMBO.EXE.new"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("NIMBO.EXE", DeliveredProgram(), fs::perms(0751));
    c.plant();
    const auto planted = fs::symlink_status("NIMBO.EXE.new").type();
    SavedSettings.showHexBin = 1;
    EXPECT_EQ(SaveAndReadError(), "");
    EXPECT_EQ(ReadFile("NIMBO.EXE")[5001 + kSettingsMarkerSize + 1], 1);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("NIMBO.EXE")));
    EXPECT_EQ(fs::status("NIMBO.EXE").permissions() & fs::perms::all, fs::perms(0751));
    EXPECT_EQ(fs::symlink_status("NIMBO.EXE.new").type(), planted);
    EXPECT_EQ(ReadFile("elsewhere/VICTIM"), victim);
    EXPECT_EQ(fs::status("elsewhere/VICTIM").permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(Names("elsewhere"), std::vector<std::string>{"VICTIM"});
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"NIMBO.EXE", "NIMBO.EXE.new", "elsewhere"}));
    fs::remove("NIMBO.EXE.new");
    ResetSavedSettings();
  }
}

TEST_F(SettingsTest, SaveThroughALinkWritesTheProgramFileItself) {
  fs::create_directory("bin");
  WriteFile("bin/NIMBO.EXE", DeliveredProgram());
  fs::create_symlink("bin/NIMBO.EXE", "NIMBO.EXE");
  SavedSettings.showHexBin = 1;
  EXPECT_EQ(SaveAndReadError(), "");
  EXPECT_TRUE(fs::is_symlink("NIMBO.EXE"));
  EXPECT_EQ(ReadFile("bin/NIMBO.EXE")[5001 + kSettingsMarkerSize + 1], 1);
}

// --- start-up ------------------------------------------------------------------

TEST_F(SettingsTest, SavedSettingsComeBackAtTheNextStart) {
  WriteFile("NIMBO.EXE", DeliveredProgram());
  SavedSettings.showHexBin = 1;
  SavedSettings.colourTable[kMainColours - 1][kBorder] = 0x3C;
  console::Console.snowWait = false;
  EXPECT_EQ(SaveAndReadError(), "");
  const auto saved = SettingsToBytes(SavedSettings);

  ResetSavedSettings();
  EXPECT_TRUE(LoadSettingsFromProgramFile((dir / "NIMBO.EXE").string()));
  EXPECT_EQ(SettingsToBytes(SavedSettings), saved);
  EXPECT_EQ(SavedSettings.snowWait, 0);
}

// What saves killed halfway left beside the program goes at the next start;
// nothing else does: not a save's file being written now (fresh, or locked
// by its save), not what lies under another name, not a link or what it
// points to, nothing but a regular file, and no file of another user's.
TEST_F(SettingsTest, StartRemovesOnlyTheStaleFilesOfUnfinishedSaves) {
  const auto age = [](const char* name, int seconds) {
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  };
  int lockedBySave = -1;
  struct Case {
    const char* name;
    std::function<void(const char*)> plant;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"NIMBO.EXE.a1B2c3", [&](const char* n) { WriteFile(n, Filler(900)); age(n, 120); }, true},
      {"NIMBO.EXE.Zz9900", [&](const char* n) { WriteFile(n, Filler(900)); age(n, 61); }, true},
      {"NIMBO.EXE.fresh1", [&](const char* n) { WriteFile(n, Filler(900)); age(n, 5); }, false},
      {"NIMBO.EXE.locked", [&](const char* n) {
         WriteFile(n, Filler(900));
         age(n, 3600);
         lockedBySave = ::open(n, O_RDONLY | O_CLOEXEC);
         ::flock(lockedBySave, LOCK_SH);
       }, false},
      {"NIMBO.EXE.link12", [&](const char* n) {
         WriteFile("elsewhere.bin", Filler(900));
         age("elsewhere.bin", 120);
         fs::create_symlink("elsewhere.bin", n);
       }, false},
      {"NIMBO.EXE.dir123", [](const char* n) { fs::create_directory(n); }, false},
      {"NIMBO.EXE.fifo12", [&](const char* n) { ::mkfifo(n, 0600); age(n, 120); }, false},
      {"NIMBO.EXE.abc12", [&](const char* n) { WriteFile(n, Filler(9)); age(n, 120); }, false},
      {"NIMBO.EXE.abc1234", [&](const char* n) { WriteFile(n, Filler(9)); age(n, 120); }, false},
      {"NIMBO.EXE.ab-c12", [&](const char* n) { WriteFile(n, Filler(9)); age(n, 120); }, false},
      {"NIMBO.HLP.abc123", [&](const char* n) { WriteFile(n, Filler(9)); age(n, 120); }, false},
      {"NIMBO.EXEXabc123", [&](const char* n) { WriteFile(n, Filler(9)); age(n, 120); }, false},
  };
  WriteFile("NIMBO.EXE", DeliveredProgram());
  for (const Case& c : cases) c.plant(c.name);
  const bool root = ::geteuid() == 0;
  if (root) {
    WriteFile("NIMBO.EXE.others", Filler(900));
    age("NIMBO.EXE.others", 120);
    ASSERT_EQ(::chown("NIMBO.EXE.others", 65534, 65534), 0);
  }

  std::ostringstream out;
  host.AddCheck([] { Fatal("stop"); });  // at the first key wait, the start-up long done
  EXPECT_EQ(RunProgram(host, out, "NIMBO.EXE"), 0);
  for (const Case& c : cases)
    EXPECT_EQ(!fs::exists(fs::symlink_status(c.name)), c.removed) << c.name;
  EXPECT_TRUE(fs::exists("elsewhere.bin"));
  if (root) {
    EXPECT_TRUE(fs::exists("NIMBO.EXE.others")) << "another user's file went";
  }
  ::close(lockedBySave);
}

// The run folder's program and the stripped one that is installed.
TEST_F(SettingsTest, TheBuiltProgramFileCarriesTheTrailer) {
  const fs::path program = RunDir() / "NIMBO.EXE";
  if (!fs::exists(program)) GTEST_SKIP() << "NIMBO.EXE is not built";
  const fs::path installed = RunDir().parent_path() / "install" / "NIMBO.EXE";
  EXPECT_TRUE(fs::exists(installed)) << "the program to install is not built";
  for (const fs::path& file : {program, installed}) {
    if (!fs::exists(file)) continue;
    const long size = static_cast<long>(fs::file_size(file));
    EXPECT_EQ(FindSettingsMarker(file.string()), size - kSettingsMarkerFromEnd) << file;
    ResetSavedSettings();
    EXPECT_TRUE(LoadSettingsFromProgramFile(file.string())) << file;
    EXPECT_EQ(SettingsToBytes(SavedSettings), SettingsToBytes(SettingsBlock{})) << file;
  }
}

TEST_F(SettingsTest, WithoutATrailerTheDeliveredValuesStay) {
  const auto delivered = SettingsToBytes(SettingsBlock{});
  WriteFile("PLAIN", Filler(3000));
  WriteFile("CUT", Join({Filler(3000), MarkerBytes(), Filler(20)}));
  for (const char* name : {"PLAIN", "CUT", "MISSING"}) {
    ResetSavedSettings();
    EXPECT_FALSE(LoadSettingsFromProgramFile(name)) << name;
    EXPECT_EQ(SettingsToBytes(SavedSettings), delivered) << name;
  }
}

}  // namespace
