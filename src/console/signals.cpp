#include "console/signals.h"

#include "runtime/scratchfiles.h"

namespace console {

namespace {

// The real-time signals (their range is known only at run time) come from
// outside too.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kOutsideSignals[] = {
    SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2,
    SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

struct Caught {
  struct sigaction previous[NSIG] = {};
  bool replaced[NSIG] = {};
  bool ownAltStack = false;
  PutBackForSignal putBack = nullptr;
};
Caught Signals;

// The crash handlers run on a stack of their own, so that a stack overflow
// still ends the program through its handler.
alignas(16) char AltStack[64 * 1024];

void OnEndingSignal(int sig) {
  RemoveScratchFiles();
  if (const PutBackForSignal putBack = Signals.putBack) putBack();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns
}

}  // namespace

bool CatchSignal(int sig, void (*handler)(int), int flags, bool keepIgnored) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return false;
  if (keepIgnored && old.sa_handler == SIG_IGN) return false;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigfillset(&sa.sa_mask);
  if (sig == SIGCONT || sig == SIGWINCH) sigemptyset(&sa.sa_mask);
  struct sigaction replaced {};
  if (sigaction(sig, &sa, &replaced) != 0) return false;
  // A signal caught twice keeps the handler of before the first catch.
  if (!Signals.replaced[sig]) {
    Signals.previous[sig] = replaced;
    Signals.replaced[sig] = true;
  }
  return true;
}

void CatchEndingSignals(PutBackForSignal putBack) {
  Signals.putBack = putBack;
  stack_t current{};
  if (!Signals.ownAltStack && sigaltstack(nullptr, &current) == 0 &&
      (current.ss_flags & SS_DISABLE)) {
    stack_t ss{};
    ss.ss_sp = AltStack;
    ss.ss_size = sizeof AltStack;
    if (sigaltstack(&ss, nullptr) == 0) Signals.ownAltStack = true;
  }
  for (int sig : kCrashSignals) CatchSignal(sig, OnEndingSignal, SA_ONSTACK, false);
  for (int sig : kOutsideSignals) CatchSignal(sig, OnEndingSignal, SA_ONSTACK, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) CatchSignal(sig, OnEndingSignal, SA_ONSTACK, true);
  for (int sig : kIgnoredSignals) CatchSignal(sig, SIG_IGN, 0, false);
}

void ReleaseSignals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!Signals.replaced[sig]) continue;
    sigaction(sig, &Signals.previous[sig], nullptr);
    Signals.replaced[sig] = false;
  }
  Signals.putBack = nullptr;
  if (Signals.ownAltStack) {
    stack_t ss{};
    ss.ss_flags = SS_DISABLE;
    sigaltstack(&ss, nullptr);
    Signals.ownAltStack = false;
  }
}

}  // namespace console
