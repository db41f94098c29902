// A test step that may block for good when the code under test is wrong (an
// open of a FIFO, say) runs under a watchdog: SIGALRM ends the test process
// after the given seconds, so that the fault fails the test instead of
// hanging the run.
#pragma once

#include <unistd.h>

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};
