// Predicting (Alt-P): before the learner chooses a statement, or at a
// listing line's prompt, the learner says what the step will give: the new
// value of the variable it assigns, typed with the value input of that
// variable's type, or TRUE or FALSE for the condition it evaluates. The
// step then runs as usual, and a short box tells whether the guess was
// right (both values when it was not); the history marks the entry. A
// Readln, or a step that sets several variables or none, has nothing to
// predict: a beep.
#pragma once

#include <string_view>

// The guess for the step about to run: its text as the lesson shows it and
// its number (the listing line, or the statement's item). True when a guess
// was taken and the step is to run now; false when the wait goes on (after
// a beep, Esc, or a hot key, which is then pending). The prediction's own
// keys are no part of the lesson's steps; the Alt-P that asked for it
// stands in the key journal as the key given (the one that runs the step).
bool PredictStep(std::string_view text, int step, unsigned char runKey);

// The statement menu's Alt-P: the highlighted statement.
bool PredictMenuStatement();
