// Step back: Backspace, where the learner chooses the next statement or the
// next line, takes the last step of the lesson back. Before every step the
// whole state of the lesson is copied into a bounded history; Backspace puts
// the last copy back, and the value rows that change blink as a changed row
// does. A step inside the lesson's own flow (a line of a listing, a step of
// a sort) is reached again by running the lesson pass once more, unseen,
// with the keys of the key journal up to that step; the copy is then put
// back over it. With nothing to take back Backspace only beeps.
#pragma once

#include <cstddef>

#include "screen/keys.h"

// The steps kept: Backspace can go back this far.
inline constexpr std::size_t kStepHistoryLength = 128;

struct StepBackState;
extern StepBackState StepBack;
void ResetStepBackState();

// The lesson run around each call of the lesson procedure: a new pass
// starts an empty history (and the key journal); a pass that ended for a
// step back is run again unseen up to that step.
void BeginLessonPass();
void EndLessonPass();
// A pass ended for a step back: the lesson run calls the procedure again
// without the start prompt.
bool StepBackPending();
// Backspace at the restart prompt of a pass that ran to its end: its last
// step is taken back as at any step (the pass runs again up to it). False
// when there is none; the lesson then starts again.
bool RestartPromptStepBack();

// The wait of a step in the lesson's own flow: the key pressed. Backspace
// there takes the last step back (HotKeyHit up: the lesson returns at once)
// or beeps and waits on.
//
// A key that the caller answers itself goes first to `answer`, which gives
// the key it then stands for, or 0 to wait on.
KeyCode WaitAtStep(KeyCode (*answer)(KeyCode key) = nullptr);

// A step of the lesson's own flow that goes on by itself (an automatic
// run): its state is kept as at a wait, and a key pressed meanwhile is
// given in key (0: none). Backspace takes the last step back (HotKeyHit up:
// the lesson returns at once); a step taken back to such a step lands on
// it, and the lesson then waits there for a key as at any step.
enum class AutoStep { kGoOn, kLanded, kSteppedBack };
AutoStep PauseAtStep(KeyCode& key);

// The statement menu: a statement is about to be carried out; Backspace in
// the menu.
void NoteMenuStep();
void MenuStepBack();

// True while a pass runs again unseen up to a step taken back: what it
// does was done before.
bool ReplayingSteps();

// The number of steps that can be taken back now.
std::size_t StepsToTakeBack();
