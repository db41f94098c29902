// The signals of the course, the same in every host. Every signal whose
// default action ends the program removes the scratch files, lets the host
// put back what it holds (the terminal host gives the terminal back), and
// then ends the program by that very signal. The crashes are always caught;
// the signals from outside stay ignored when they were ignored at start (as
// under nohup). SIGPIPE and SIGXFSZ are ignored: the write they would have
// stopped fails instead and is reported.
//
// A host catches further signals of its own (the terminal host: stop,
// continue, resize) with CatchSignal; ReleaseSignals puts back every
// handler that was replaced.
#pragma once

#include <signal.h>

namespace console {

// What a host puts back before an ending signal ends the program. Runs in a
// signal handler: async-signal-safe.
using PutBackForSignal = void (*)();

// Catches every ending signal and ignores SIGPIPE and SIGXFSZ; putBack
// (may be null) runs in the handler after the scratch files are removed.
void CatchEndingSignals(PutBackForSignal putBack);

// Sets handler for sig (every signal blocked while it runs, unless the
// signal is SIGCONT or SIGWINCH), noting the handler it replaces. With
// keepIgnored, a signal ignored at start stays ignored. True when set.
bool CatchSignal(int sig, void (*handler)(int), int flags, bool keepIgnored);

// Puts back every handler replaced since the first catch.
void ReleaseSignals();

}  // namespace console
