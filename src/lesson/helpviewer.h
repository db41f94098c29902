// The help viewer (F1): the current topic's help text in the full-screen
// help window, scrolled line by line and page by page, and written to a
// text file on F2. The key reader runs it when F1 is a hot key.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screen/keys.h"

#include "lesson/helpfile.h"

// The page buffer holds the help lines and the end line after them.
inline constexpr int kHelpPageLines = kMaxHelpLines + 1;
// The rows of the help window's interior that show the text.
inline constexpr int kHelpRows = 22;

struct HelpViewerState {
  std::array<std::string, kHelpPageLines> lines{};  // buffer lines 1..301
  int pageLineCount = 0;  // lines in the buffer, end line included; 0 = none
  int topLine = 1;        // the buffer line on the window's first row
  bool helpLoaded = false;  // the current lesson's text is in the buffer
};
extern HelpViewerState HelpViewer;

void ResetHelpViewerState();
// The lesson starter's step for every lesson: the next F1 reads the text anew.
void ClearHelpLoaded();

// Reads the current topic's help text into the buffer and shows its first page.
void LoadHelpPage();
void DrawHelpPage();
void DrawHelpRow(int row);
// The viewer itself, as the key reader calls it.
void ShowHelp();
// The viewer in the main menus, opened at the help line that reads heading
// (without its highlight switches); at the top when there is none.
void ShowHelpFrom(std::string_view heading);

// The first line shown after a key of the viewer (Up, Down, PgUp, PgDn,
// Home, End) in a text of count lines shown on rows rows from line top.
// Texts that scroll as the help does use it too.
int PagedTopLine(KeyCode key, int top, int count, int rows);

// Makes the key reader run ShowHelp on F1.
void InstallHelpViewer();
