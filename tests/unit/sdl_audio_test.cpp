// The speaker through real SDL2 audio: Faucet's schedule played through
// SDL's disk driver is found in the file it writes, at its frequencies and
// times; and nothing the audio libraries say reaches the standard output or
// error, even when the device cannot be opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/sdl_audio.h"
#include "console/speaker.h"
#include "console/tone_renderer.h"
#include "support/tone_measure.h"

namespace {

constexpr int kRate = console::ToneRenderer::kSampleRate;

// Sets environment variables for one test and puts them back afterwards.
class Environment {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
    setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->had ? setenv(it->name, it->value.c_str(), 1) : unsetenv(it->name);
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved_;
};

// Sends the standard output and error into a file while it lives.
class CapturedOutput {
 public:
  explicit CapturedOutput(const std::filesystem::path& file) {
    std::fflush(nullptr);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int i = 0; i < 2; ++i) {
      saved_[i] = dup(i + 1);
      dup2(fd, i + 1);
    }
    close(fd);
  }
  ~CapturedOutput() {
    std::fflush(nullptr);
    for (int i = 0; i < 2; ++i) {
      dup2(saved_[i], i + 1);
      close(saved_[i]);
    }
  }

 private:
  int saved_[2] = {-1, -1};
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path TempFile(const char* name) {
  return std::filesystem::temp_directory_path() /
         (std::string("nimbo-") + name + "-" + std::to_string(getpid()));
}

struct Group {
  std::size_t first, last;  // first and last sounding sample
};

// Runs of sound separated by at least 100 ms of silence.
std::vector<Group> SoundGroups(const std::vector<std::int16_t>& x) {
  std::vector<Group> groups;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] == 0) continue;
    if (groups.empty() || i - groups.back().last > kRate / 10)
      groups.push_back({i, i});
    else
      groups.back().last = i;
  }
  return groups;
}

using tone_measure::ZeroCrossingHz;

// Plays two Faucet cycles through the disk driver and returns what is wrong
// with the file it writes ("" when nothing is). The program's side runs in
// real time: a wake-up later than the renderer's latency (a machine loaded
// by other work) would move a tone edge, so such a run says so instead.
std::string PlayFaucetThroughTheDiskDriver() {
  const auto file = TempFile("faucet.raw");
  const auto said = TempFile("faucet.out");
  Environment env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", file.string());
  std::ostringstream wrong;
  std::uint64_t latestWakeNs = 0;
  {
    CapturedOutput captured(said);
    std::string driver;
    console::Speaker speaker(console::MonotonicClock(), [&driver] {
      auto audio = console::SdlAudio::Open();
      if (audio) driver = audio->Driver();
      return std::unique_ptr<console::ToneOutput>(std::move(audio));
    });
    auto wait = [&](unsigned ms) {
      const std::uint64_t until = speaker.Delay(ms);
      console::MonotonicClock().SleepUntil(until);
      latestWakeNs = std::max(latestWakeNs, console::MonotonicNs() - until);
    };
    // Faucet: 200, 280, 360, 440 Hz for 12 ms each, then 1 s of silence.
    for (int cycle = 0; cycle < 2; ++cycle) {
      for (unsigned hz = 200; hz <= 450; hz += 80) {
        speaker.Tone(hz);
        wait(12);
      }
      speaker.Silence();
      wait(1000);
    }
    if (!speaker.Playing()) wrong << "no device played the tones; ";
    speaker.Close();
    if (driver != "disk") wrong << "driver " << driver << "; ";
  }
  if (ReadFile(said) != "") wrong << "the audio libraries wrote to the terminal; ";

  const std::string bytes = ReadFile(file);
  std::vector<std::int16_t> x(bytes.size() / 2);
  std::memcpy(x.data(), bytes.data(), x.size() * 2);
  std::filesystem::remove(file);
  std::filesystem::remove(said);
  if (latestWakeNs > console::ToneRenderer::kDefaultLatencyNs / 2)
    return "late wake-up of " + std::to_string(latestWakeNs / 1'000'000) + " ms";

  const auto groups = SoundGroups(x);
  if (groups.size() != 2) {
    wrong << groups.size() << " groups of tones in " << x.size() << " samples";
    return wrong.str();
  }
  const std::size_t tone = 12 * kRate / 1000;  // 576 samples
  for (const Group& g : groups) {
    // Four tones of 12 ms back to back, then the 1 ms fade.
    const double length = static_cast<double>(g.last - g.first + 1);
    if (std::abs(length - (4 * tone + console::ToneRenderer::kFadeSamples)) > 3)
      wrong << "a cycle's tones last " << length << " samples; ";
    for (int k = 0; k < 4; ++k) {
      const std::size_t from = g.first + k * tone;
      const double hz = ZeroCrossingHz(x, from + 40, from + tone - 40);
      if (std::abs(hz - (200 + 80 * k)) > 8) wrong << "tone " << k << " is " << hz << " Hz; ";
    }
  }
  // A cycle is 48 ms of tones and 1 s of silence (the disk driver's pace is
  // not exact: the silence takes up its drift).
  const double cycle = static_cast<double>(groups[1].first - groups[0].first) / kRate;
  if (std::abs(cycle - 1.048) > 0.05) wrong << "a cycle takes " << cycle << " s; ";
  return wrong.str();
}

TEST(SdlAudio, FaucetThroughTheDiskDriverIsInTheFileItWrites) {
  // A run that a loaded machine woke too late is tried again, up to three
  // times; a fault of the speaker shows in every run.
  std::vector<std::string> runs;
  for (int attempt = 0; attempt < 3; ++attempt) {
    runs.push_back(PlayFaucetThroughTheDiskDriver());
    if (runs.back().empty()) return;
  }
  for (const std::string& run : runs) ADD_FAILURE() << run;
}

TEST(SdlAudio, AFailedOpenSaysNothingAndGivesNoDevice) {
  const auto said = TempFile("refused.out");
  Environment env;
  env.Set("SDL_AUDIODRIVER", "alsa");
  env.Set("AUDIODEV", "nimbo-no-such-device");
  {
    CapturedOutput captured(said);
    EXPECT_EQ(console::SdlAudio::Open(), nullptr);
  }
  EXPECT_EQ(ReadFile(said), "");
  std::filesystem::remove(said);
}

}  // namespace
