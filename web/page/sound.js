// The course's sound on the page: its tone changes played through Web Audio.
// One oscillator with a band-limited square wave, whose frequency changes in
// place (the phase runs on), through a gain that fades every start and stop
// over a millisecond; tones at or above half the sample rate are silence.
'use strict';

// options: off (no sound at all), started() (called once the audio runs).
window.NimboSound = function (options) {
  // The tones play this far behind the program's clock, so that each change
  // is scheduled before its time comes.
  const kLatency = 0.05;
  const kFade = 0.001;
  const kLevel = 0.2;

  // A square wave of odd harmonics; the browser leaves out those above half
  // the sample rate, so the wave stays band-limited at every frequency.
  function squareWave(context) {
    const n = 2048;
    const real = new Float32Array(n), imag = new Float32Array(n);
    for (let k = 1; k < n; k += 2) imag[k] = 4 / (Math.PI * k);
    return context.createPeriodicWave(real, imag, { disableNormalization: true });
  }

  // The tones on an audio context (the page's, or an offline one in the
  // tests): one oscillator, whose frequency changes in place so that the
  // phase runs on, through a gain that fades every start and stop.
  //
  // A change at program time atMs (the course's clock, in the milliseconds of
  // performance.now) is scheduled at its time on the audio clock, a constant
  // latency behind. The mapping is set on the first change, and again where
  // it cannot move one tone against another: at a resync (the course waited
  // for a key) while nothing sounds, or when a change would already be late.
  // Returns the audio time it was scheduled at.
  function makeTonePlayer(context) {
    const oscillator = context.createOscillator();
    oscillator.setPeriodicWave(squareWave(context));
    const gain = context.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(context.destination);
    oscillator.start();
    let offset = null, sounding = false;
    return {
      tone(atMs, hz, resync) {
        const now = context.currentTime;
        const program = atMs / 1000;
        if (offset === null || program + offset < now || (resync && !sounding))
          offset = now + kLatency - program;
        const t = program + offset;
        const audible = hz > 0 && hz < context.sampleRate / 2;
        const g = gain.gain;
        if (audible) {
          oscillator.frequency.setValueAtTime(hz, t);
          if (!sounding) {
            g.setValueAtTime(0, t);
            g.linearRampToValueAtTime(kLevel, t + kFade);
          }
        } else if (sounding) {
          g.setValueAtTime(kLevel, t);
          g.linearRampToValueAtTime(0, t + kFade);
        }
        sounding = audible;
        return t;
      },
      get sounding() { return sounding; },
    };
  }

  const audio = { context: null, player: null };
  const toneLog = [];

  // Browsers let a page's audio run only after a key or tap that counts as
  // the learner's (Esc does not): every key and tap tries again until it runs.
  function startAudio() {
    if (options.off) return;
    // Not yet: the browser would refuse, and say so in its console.
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        const c = new Context({ latencyHint: 'interactive' });
        audio.player = makeTonePlayer(c);
        audio.context = c;
        c.onstatechange = () => { if (c.state === 'running') options.started(); };
      } catch (e) {
        return;
      }
    }
    if (audio.context.state === 'suspended') audio.context.resume().catch(() => {});
  }

  // The course's tone changes, kept for the tests, and played while the
  // audio runs.
  function tone(atMs, hz, resync) {
    const entry = { at: atMs, hz, resync, posted: performance.now(), time: null };
    if (toneLog.length >= 100000) toneLog.splice(0, 50000);
    toneLog.push(entry);
    if (audio.context && audio.context.state === 'running')
      entry.time = audio.player.tone(atMs, hz, resync);
  }

  function tonesEnd() {
    if (audio.player && audio.player.sounding) tone(performance.now(), 0, false);
  }

  return { audio, toneLog, tone, tonesEnd, makeTonePlayer, start: startAudio };
};
