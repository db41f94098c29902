// The settings saved into the program file NIMBO.EXE: "Сохр.режимов" writes
// the settings block from memory after the marker of the file's trailer,
// and the program reads it back at start-up.
#pragma once

#include <string>

#include "shell/settingstrailer.h"

// The program file under its name in the current directory.
extern const std::string kProgramFileName;

// The file offset of the marker in the last 2000 bytes of NIMBO.EXE in the
// current directory, or -1.
long FindSettingsMarker();

// Writes the settings block from memory into NIMBO.EXE.
void SaveSettings();

// Start-up: removes the new program files that saves killed halfway left
// beside NIMBO.EXE (NIMBO.EXE. and six letters or digits): regular files of
// the learner's, last written over a minute ago and locked by no save, so
// that a save of another course running in the same folder goes on. A link
// under such a name is left as it is, and so is what it points to.
void RemoveStaleSaveCopies();

// Start-up: takes the block found after the marker of the given program
// file into SavedSettings; false (and the delivered values kept) when there
// is none.
bool LoadSettingsFromProgramFile(const std::string& path);
