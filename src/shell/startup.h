// Start-up and stop of the course: the start-up order of the subsystems,
// the main procedure, the start window, and the exit steps.
#pragma once

#include <ostream>
#include <string>

#include "console/host.h"
#include "screen/shellstate.h"

// Runs the whole program on a host, in-process: start-up, RunShell, the exit
// steps, and the fatal line (if any) written to `out` last. The settings are
// read from programFile (the running program's own file). Returns the exit
// code (always 0).
int RunProgram(console::Host& host, std::ostream& out,
               const std::string& programFile = "/proc/self/exe");

void RunShell();
void ShowStartWindow();

// The release line of the start window.
extern const std::string kReleaseLine;
