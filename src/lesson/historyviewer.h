// The history viewer (Alt-H): the history of the run in a framed window
// over the lesson, titled " История ", in the help window's colours (the
// colour set-up's "help window" target covers it), opening on the newest
// step at the bottom and scrolled as help is (Up, Down, PgUp, PgDn, Home,
// End); F2 writes it to a file as help's F2 does; Esc gives the screen back
// exactly as it was. The key reader runs it at every key wait of a lesson.
#pragma once

// The rows of the window's interior that show the history.
inline constexpr int kHistoryRows = 22;

struct HistoryViewerState {
  int topLine = 1;  // the history line on the window's first row
};
extern HistoryViewerState HistoryViewer;

void ResetHistoryViewerState();

// The viewer itself, as the key reader calls it.
void ShowHistory();
// Makes the key reader run ShowHistory on Alt-H.
void InstallHistoryViewer();
