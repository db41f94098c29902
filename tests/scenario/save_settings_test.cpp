// The settings saved through the modes menu come back at the next start.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "screen/colours.h"
#include "screen/windows.h"
#include "shell/settingsblock.h"
#include "shell/settingstrailer.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

std::vector<char> Contents(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class SaveScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // A program file: some bytes, then the trailer the build appends.
    std::vector<std::uint8_t> bytes(5000, 0x90);
    const auto trailer = SettingsTrailer(SettingsBlock{});
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    std::ofstream("NIMBO.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    fs::permissions("NIMBO.EXE", fs::perms(0755));
  }
  // Enters the colour picker of target t, attribute a, from the main menu.
  void ToPicker(int target, int attribute) {
    Press({kScanDown, kScanDown, kScanDown});
    Enter();
    Enter();
    for (int i = 1; i < target; ++i) Press({kScanDown});
    Enter();
    for (int i = 1; i < attribute; ++i) Press({kScanDown});
    Enter();
  }
  void SaveFromAttributeMenu() {
    Esc();
    Esc();
    Press({kScanHome, kScanDown, kScanDown, kScanDown});  // "Сохр.режимов"
    Enter();
  }
};

TEST_F(SaveScenario, ChangedColoursAndFlagsComeBackAtTheNextStart) {
  const auto length = fs::file_size("NIMBO.EXE");
  ToPicker(10, 4);  // normal text of the start window: 1Fh
  Press({kScanUp});
  Enter();
  SaveFromAttributeMenu();
  Press({kScanUp});  // "Шест./Дв. значения"
  Enter();
  Press({kScanDown});  // "Сохр.режимов"
  Enter();
  Run(true, (dir / "NIMBO.EXE").string());
  EXPECT_EQ(fs::file_size("NIMBO.EXE"), length);
  EXPECT_EQ(fs::status("NIMBO.EXE").permissions() & fs::perms::all, fs::perms(0755));
  const auto saved = Contents("NIMBO.EXE");

  // A new start shows the start window in the saved colour.
  console::HeadlessHost second;
  second.AddCheck([] {
    EXPECT_EQ(probe::AttrAt(36, 10), 0x1E);
    EXPECT_EQ(ColourSet(kStartColours)[kNormal], 0x1E);
    EXPECT_TRUE(ShowHexBin());
  });
  second.AddExtended(kScanAltX);
  std::ostringstream out2;
  RunProgram(second, out2, (dir / "NIMBO.EXE").string());
  EXPECT_TRUE(second.ScriptDone());

  // Saving the same settings again writes the same bytes.
  console::HeadlessHost third;
  third.AddExtended(kScanDown);
  third.AddExtended(kScanDown);
  third.AddExtended(kScanDown);
  third.AddChar(13);
  for (int i = 0; i < 3; ++i) third.AddExtended(kScanDown);  // "Сохр.режимов"
  third.AddChar(13);
  third.AddExtended(kScanAltX);
  RunProgram(third, out2, (dir / "NIMBO.EXE").string());
  EXPECT_EQ(Contents("NIMBO.EXE"), saved);
}

TEST_F(SaveScenario, FromAnotherDirectoryTheProgramFileIsNotFound) {
  fs::create_directories("elsewhere");
  fs::copy_file("NIMBO.HLP", "elsewhere/NIMBO.HLP");
  fs::current_path("elsewhere");
  const auto before = Contents(dir / "NIMBO.EXE");
  Press({kScanDown, kScanDown, kScanDown});
  Enter();
  Press({kScanDown, kScanDown, kScanDown});  // "Сохр.режимов"
  Enter();
  Check([] {
    EXPECT_NE(probe::ScreenText().find("Не  найден NIMBO.EXE."), std::string::npos)
        << probe::ScreenText();
  });
  Esc();
  Run();
  EXPECT_EQ(Contents(dir / "NIMBO.EXE"), before);
  EXPECT_FALSE(fs::exists("NIMBO.EXE"));
}

}  // namespace
}  // namespace shelltest
