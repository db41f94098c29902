// The help viewer and the questions dialog on the headless host: clean
// state, a temporary current directory with a NIMBO.HLP built by the test,
// both dialogs installed in the key reader, and probes of the help window,
// the questions window and the prompt box.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "lesson/helpfile.h"
#include "lesson/helpviewer.h"
#include "lesson/input.h"
#include "lesson/msgbox.h"
#include "lesson/questions.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/settingsblock.h"
#include "shell/startup.h"
#include "support/helpfile_builder.h"
#include "support/scan_codes.h"
#include "support/screen_probe.h"
#include "shell/state.h"

namespace helptest {

// Scan codes of the extended keys the scenarios press.
// Colour roles that differ from each other in both windows, so that a
// text drawn in the wrong role shows.
inline constexpr ColorSet kDialogColours = {0x1B, 0x1E, 0x13, 0x17, 0x1E, 0x70};

class HelpScenario : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();

    previousDirectory_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "nimbo-help-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);

    console::Start(host);
    AllocScreenScratch();
    InitWindows();
    ApplyColours();
    InstallHelpViewer();
    InstallQuestionsDialog();
  }
  void TearDown() override {
    console::Stop();
    ResetHelpFileState();
    ResetHelpViewerState();
    ResetQuestionsState();
    ResetMsgBoxState();
    ResetWindowState();
    std::filesystem::current_path(previousDirectory_);
    std::filesystem::remove_all(directory_);
  }

  // Writes NIMBO.HLP with the topics and opens it as the start-up does.
  void UseHelpFile(const std::map<int, helpfile::Topic>& topics) {
    helpfile::Write(kHelpFileName, topics);
    OpenHelpFile();
    ColourSet(kHelpColours) = kDialogColours;
    ColourSet(kQuestionsColours) = kDialogColours;
    ApplyColours();
  }

  void InLesson(int lesson = 1) {
    Shell.LessonNumber = static_cast<std::uint8_t>(lesson);
    SetHotKeys(0);
  }
  void InMainMenus() {
    Shell.LessonNumber = 0;
    SetHotKeys(3);
  }

  void Press(std::initializer_list<Scan> keys) {
    for (Scan s : keys) host.AddExtended(s);
  }
  void Type(const std::string& text) { host.AddText(text); }
  void Key(std::uint8_t ch) { host.AddChar(ch); }
  void Check(std::function<void()> check) { host.AddCheck(std::move(check)); }

  // Runs the script through the key reader and returns what it gave.
  KeyCode Read() { return ReadKeyCode(); }

  const std::filesystem::path& Directory() const { return directory_; }

  console::HeadlessHost host;

 private:
  std::filesystem::path previousDirectory_;
  std::filesystem::path directory_;
};

inline constexpr std::uint8_t kLowAttr = kDialogColours[kLow];
inline constexpr std::uint8_t kNormalAttr = kDialogColours[kNormal];
inline constexpr std::uint8_t kHighAttr = kDialogColours[kHigh];
inline constexpr std::uint8_t kInverseAttr = kDialogColours[kInverse];

// The lines of the open prompt box, each as wide as the box's interior.
inline std::vector<std::string> PromptLines() {
  std::vector<std::string> lines;
  const WindowDesc& box = Window(kMessageWindow);
  if (box.state != 1) return lines;
  for (int row = box.y1 + 1; row < box.y2; ++row)
    lines.push_back(probe::RowBytes(row, box.x1 + 1, box.x2 - 1));
  return lines;
}

// The lines a prompt box shows for these texts: centred in the width of the
// longest line plus 2.
inline std::vector<std::string> BoxedLines(const std::vector<std::string>& texts) {
  std::size_t longest = 0;
  for (const std::string& t : texts) longest = std::max(longest, t.size());
  std::vector<std::string> lines;
  for (const std::string& t : texts) lines.push_back(Center(t, static_cast<int>(longest) + 2));
  return lines;
}

// The text of the error box's first row, without its centring blanks.
inline std::string ErrorText() {
  const WindowDesc& box = Window(kErrorWindow);
  if (box.state != 1) return {};
  return TrimRight(TrimLeft(probe::RowBytes(box.y1 + 1, box.x1 + 1, box.x2 - 1)));
}

}  // namespace helptest
