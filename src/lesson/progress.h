// The learner's progress while the course runs: what this course has seen
// (lessons opened, steps, examples run to their end, answers, the last
// lesson chosen), kept in the progress file of the learner's folder.
// Every write reads the file under a lock and adds this course's changes
// since its last read or write to it, so that two courses of one learner
// running at once lose nothing of each other. NIMBO_PROGRESS=off keeps
// nothing beyond the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lesson/progressdata.h"

struct Menu;

struct ProgressState {
  ProgressData mine;  // what this course knows now
  ProgressData base;  // what it last read from or wrote to the file
  int folder = -1;    // the open progress folder; -1 = nothing is kept
  std::string folderPath;
  bool off = false;          // NIMBO_PROGRESS=off
  bool writeFailed = false;  // the last write did not reach the file
  // Why nothing is kept (CP866), or empty; the folder it is about.
  std::string refusal;
  std::string refusedFolder;
  // Messages the learner is to be told once (prompt texts, CP866).
  std::vector<std::string> notices;
  // The lesson that runs reports the end of its example itself (otherwise
  // a menu lesson ends when each of its statements has been used).
  bool ownEnd = false;
  // Today as YYYYMMDD and the moment as YYYYMMDD-HHMMSS; tests set them.
  std::uint32_t (*today)() = nullptr;
  std::string (*stamp)() = nullptr;
};
extern ProgressState Progress;

// Closes the folder and forgets everything.
void ResetProgressState();

// Start-up: NIMBO_PROGRESS, the folder, the file; what cannot be used is
// noted for the learner (Progress.notices) and the course goes on without.
void StartProgress();
// Reads the file, merges, writes it back when that changes it. False when
// nothing is kept or the write failed.
bool SyncProgress();
// Everything forgotten, here and in the file.
void ClearProgress();

// The progress of lesson n (1..28).
const LessonProgress& LessonProgressOf(int n);
// The last lesson chosen, 0 when none.
int LastLessonChosen();

// The lesson run and the framework report what the learner does in the
// lesson of Shell.LessonNumber. Nothing is noted while a pass is run again
// unseen for a step back.
void NoteLessonOpened();
void NoteStepTaken();
// Statement `item` of the lesson menu was chosen; a menu lesson whose
// every statement has been used has run to its end.
void NoteStatementUsed(const Menu& menu, int item);
// Called by a lesson whose example ends in its own way (the lesson calls
// NoteExampleRunToEnd then); called at the start of each of its passes.
void DeclareOwnExampleEnd();
void NoteExampleRunToEnd();

// The questions dialog, for question q (1..10) of the lesson.
void NoteWrongAnswer(int q);
// The right answer; `shown`: the learner had been given it.
void NoteRightAnswer(int q, bool shown);
void NoteAnswerShown(int q);
void NoteHintOpened(int q);
const QuestionProgress& QuestionProgressOf(int q);
