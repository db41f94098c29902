// The course's files on the page. They live in the browser's memory, in the
// course's folder (kCourseFolder), as the course's own folder holds them on
// Linux: NIMBO.HLP, which came with the page; TEMP.TXT and TEMP.TYP of the
// file lessons; NIMBO.EXE, made at start from the settings block kept in the
// browser's storage (the block as delivered when none is kept), so that the
// course reads and saves its modes in it as in the real program file. After
// every save the block is kept in the storage again; a file written by the
// help viewer's F2 is offered as a download under its name. The learner's
// progress file lies where the course keeps it on Linux (in the browser's
// memory), made at start from the text kept in the storage, and kept there
// again after every write.
#pragma once

#include <string>

namespace nimbo_web {

inline constexpr const char* kCourseFolder = "/nimbo";

// Makes NIMBO.EXE in the course's folder; its path.
std::string MakeProgramFile();
// Puts the progress kept in the storage into the progress folder.
void MakeProgressFile();

// Called at every wait for a key: keeps a new save and a new progress in
// the storage, offers a newly written file as a download.
void LookAtFiles();

}  // namespace nimbo_web
