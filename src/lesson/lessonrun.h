// The lesson run and the lesson screen: the loop that starts a lesson,
// restarts it on Alt-R and leaves it on F10 or Alt-X; the layout of the
// lesson screen's windows and dividers; the start prompt over the lesson's
// introduction text; output into the I/O window.
#pragma once

#include <string_view>

// Runs a lesson, the procedure of the lesson of Shell.LessonNumber, until
// F10 or Alt-X; Alt-R runs the procedure again.
void RunLesson(void (*procedure)());

// The last call of a menu lesson's init hook and of a stepping lesson's
// preparation: withIO gives three columns with the I/O window on the right.
void LayoutLessonScreen(bool withIO);

// The introduction text and the start prompt; waits for a key.
void StartExample();
// Fills the left window with the lesson's introduction text.
void ShowIntroText();

void WriteIO(std::string_view text);
void ClearIO();
