#include "console/sdl_audio.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <ctime>

#include "console/background_output.h"
#include "console/sound_choice.h"

namespace console {

namespace {

void IgnoreSdlLog(void*, int, SDL_LogPriority, const char*) {}

// snd_lib_error_handler_t of ALSA.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The signals the terminal host handles from outside the program.
constexpr int kHostSignals[] = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT,
                                SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};

// While it lives, the standard error goes to /dev/null and the host's
// signals are blocked in this thread, so that the threads started meanwhile
// (SDL's audio thread, a sound server's client threads) inherit the block.
class QuietStart {
 public:
  QuietStart() {
    sigset_t block;
    sigemptyset(&block);
    for (int sig : kHostSignals) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &savedMask_);
    std::fflush(stderr);
    savedError_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStart() {
    std::fflush(stderr);
    if (savedError_ >= 0) {
      dup2(savedError_, STDERR_FILENO);
      close(savedError_);
    }
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  QuietStart(const QuietStart&) = delete;
  QuietStart& operator=(const QuietStart&) = delete;

 private:
  sigset_t savedMask_{};
  int savedError_ = -1;
};

void SleepNs(std::uint64_t ns) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000u);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000u);
  nanosleep(&ts, nullptr);
}

}  // namespace

void SilenceAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    SDL_LogSetOutputFunction(IgnoreSdlLog, nullptr);
    // The terminal host has its own handlers for SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // ALSA keeps one error handler for the process. The library stays loaded
    // (SDL unloads its own reference when it closes), so the handler stays in
    // force for every later opening; without ALSA there is nothing to quiet.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      using SetHandler = int (*)(AlsaErrorHandler);
      if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
    }
  });
}

SdlAudio::SdlAudio() : renderer_(timeline_) {}
SdlAudio::~SdlAudio() { Close(); }

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  SilenceAudioLibraries();
  // The name a sound server shows for the stream, unless the user gave one.
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Nimbo", SDL_HINT_DEFAULT);
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  QuietStart quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{}, have{};
  want.freq = ToneRenderer::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = Fill;
  want.userdata = audio.get();
  // No changes allowed: SDL converts to whatever the device takes.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio->device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentAudioDriver()) audio->driver_ = driver;
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

void SdlAudio::Fill(void* self, std::uint8_t* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  audio.renderer_.Render(reinterpret_cast<std::int16_t*>(stream),
                         static_cast<std::size_t>(length) / sizeof(std::int16_t), MonotonicNs());
  audio.quietAfter_.store(audio.renderer_.Quiet() ? audio.renderer_.Taken() : kSounding,
                          std::memory_order_release);
}

bool SdlAudio::Post(const TimelineEvent& event) {
  if (!timeline_.Post(event)) return false;
  ++posted_;
  return true;
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  // The last changes are played out, but a stalled device is not waited for.
  const std::uint64_t until = MonotonicNs() + ToneRenderer::kDefaultLatencyNs + 200'000'000;
  while (quietAfter_.load(std::memory_order_acquire) != posted_ && MonotonicNs() < until)
    SleepNs(2'000'000);
  QuietStart quiet;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Closed on a thread SDL did not start (BackgroundOutput's): what SDL
  // kept for the thread is given back.
  SDL_TLSCleanup();
}

std::unique_ptr<ToneOutput> OpenSoundOutput() {
  if (!SoundWantedHere()) return nullptr;
  return BackgroundOutput::Open(
      [] {
        std::unique_ptr<ToneOutput> audio = SdlAudio::Open();
        // What SDL keeps for this thread (its error text) is not freed when
        // a thread SDL did not start ends.
        SDL_TLSCleanup();
        return audio;
      },
      SdlAudio::kOpenWaitNs, SdlAudio::kCloseWaitNs);
}

void QuitSdl() {
  if (!BackgroundOutput::Busy()) SDL_Quit();
}

}  // namespace console
