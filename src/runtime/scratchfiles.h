// The scratch files the course creates (the file lessons' TEMP.TXT and
// TEMP.TYP in the run folder, the new program file of a settings save while
// it is written). Their owner removes them when done; these records let the
// program remove them also when it is ended from outside (a signal), where
// no code of their owner can run any more.
#pragma once

// Notes a scratch file by name (relative to the current directory, or
// absolute); at most four, names shorter than PATH_MAX.
void KeepScratchFile(const char* name);
// The file is no longer the program's to remove.
void ForgetScratchFile(const char* name);
// Removes every noted file. Async-signal-safe: only unlink() on fixed
// buffers, so a signal handler may call it.
void RemoveScratchFiles();
