// The speaker's sound on the page: every change of the tone timeline is
// handed to the page's Web Audio (page.js), which schedules it at its time on
// the program's clock, mapped onto the audio clock a constant latency behind:
// one oscillator with a band-limited square wave, whose frequency changes in
// place (the phase runs on), and a gain that fades every start and stop over
// a millisecond. Tones at or above half the sample rate are silence.
#pragma once

#include <memory>

#include "console/speaker.h"

namespace console {

// The page's sound output (always there: the page starts its audio with the
// learner's first key or tap, as browsers demand).
std::unique_ptr<ToneOutput> OpenPageSound();

}  // namespace console
