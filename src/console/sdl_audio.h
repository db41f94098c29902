// The speaker's sound through SDL2 audio: 48000 Hz, signed 16-bit, mono,
// filled by a callback that renders the tone timeline (ToneRenderer). SDL
// picks the driver as its users expect (SDL_AUDIODRIVER: pipewire,
// pulseaudio, alsa, dummy, disk ...).
//
// Audio libraries never write to the terminal: SDL's log goes nowhere,
// ALSA's error handler is replaced by one that says nothing (before SDL
// loads ALSA), and while SDL starts, opens or closes the device the standard
// error is sent to /dev/null (sound servers and their client libraries
// report failed connections there). The device is opened and closed on a
// thread of its own that blocks every signal; the threads that SDL and the
// sound libraries start from it inherit the block, so the signals keep
// reaching the program's own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "console/speaker.h"
#include "console/tone_renderer.h"
#include "console/tone_timeline.h"

namespace console {

class SdlAudio final : public ToneOutput {
 public:
  // SDL's audio buffer: 10 ms, well inside the renderer's latency.
  static constexpr int kBufferSamples = 480;
  // How long the first tone waits for the device to open (a device opens in
  // a few tens of milliseconds), and the course's end for it to close (its
  // play-out included), before going on without it.
  static constexpr std::uint64_t kOpenWaitNs = 250'000'000;
  static constexpr std::uint64_t kCloseWaitNs = ToneRenderer::kDefaultLatencyNs + 500'000'000;

  // Opens the device SDL chooses and starts it; nullptr when there is none
  // (no driver, no card, no server).
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;

  bool Post(const TimelineEvent& event) override;
  // Waits until everything posted has been rendered and the last fade is
  // over (at most the latency and a little more), then closes the device.
  void Close() override;

  // The driver SDL chose.
  const std::string& Driver() const { return driver_; }

 private:
  SdlAudio();
  static void Fill(void* self, std::uint8_t* stream, int length);

  ToneTimeline timeline_;
  ToneRenderer renderer_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  std::string driver_;
  std::size_t posted_ = 0;
  // After each buffer: the number of events taken when the renderer is
  // quiet, else kSounding.
  static constexpr std::size_t kSounding = ~std::size_t{0};
  std::atomic<std::size_t> quietAfter_{0};
};

// Quiets SDL's log and ALSA's error messages and keeps SDL from taking
// SIGINT and SIGTERM (once per process; SdlAudio::Open calls it, and so may
// any other user of SDL).
void SilenceAudioLibraries();

// The speaker's output as the environment chooses (SoundWantedHere): the SDL
// device, opened and closed on a thread of its own (BackgroundOutput), or
// none.
std::unique_ptr<ToneOutput> OpenSoundOutput();

// Ends SDL for the process (SDL_Quit), unless an audio device is still
// opening or closing on its thread: SDL is then left to end with the process.
void QuitSdl();

}  // namespace console
