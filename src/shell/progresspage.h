// The progress page ("Режимы" -> "Успехи"): the 28 lessons in their three
// groups, each with what became of its example and its questions, and a
// total line, in a full-screen window scrolled as the help is. F1 is its
// help, Del clears the progress after a question, Esc goes back.
#pragma once

#include <string>
#include <vector>

// Action of the item "Успехи" of the modes menu.
void ShowProgressPage();

// The page's lines below its column heads: the text, and whether it is a
// group's title (drawn in the high colour).
struct ProgressPageLine {
  std::string text;
  bool title = false;
};
std::vector<ProgressPageLine> ProgressPageLines();
// The column heads of the page, on two rows.
std::string ProgressPageHeads();
std::string ProgressPageSubheads();

// Tells the learner, once each, what became of the progress file (a
// damaged one set aside, a folder refused); each waits for a key. Right
// after the start window its key, still waiting, goes with the first one.
void ShowProgressNotices(bool startWindowKey = false);
