// The speaker through real SDL2 audio: Faucet's schedule played through
// SDL's disk driver is found in the file it writes, at its frequencies and
// times; and nothing the audio libraries say reaches the standard output or
// error, even when the device cannot be opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/sdl_audio.h"
#include "console/speaker.h"
#include "console/tone_renderer.h"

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

double ZeroCrossingHz(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
  std::vector<double> crossings;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((x[i - 1] < 0) != (x[i] < 0)) {
      const double a = x[i - 1], b = x[i];
      crossings.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
  if (crossings.size() < 3) return 0;
  return static_cast<double>(crossings.size() - 1) / 2 /
         ((crossings.back() - crossings.front()) / kRate);
}

TEST(SdlAudio, FaucetThroughTheDiskDriverIsInTheFileItWrites) {
  const auto file = TempFile("faucet.raw");
  const auto said = TempFile("faucet.out");
  Environment env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", file.string());
  {
    CapturedOutput captured(said);
    std::string driver;
    console::Speaker speaker(console::MonotonicClock(), [&driver] {
      auto audio = console::SdlAudio::Open();
      if (audio) driver = audio->Driver();
      return std::unique_ptr<console::ToneOutput>(std::move(audio));
    });
    auto wait = [&speaker](unsigned ms) { console::MonotonicClock().SleepUntil(speaker.Delay(ms)); };
    // Faucet: 200, 280, 360, 440 Hz for 12 ms each, then 1 s of silence.
    for (int cycle = 0; cycle < 2; ++cycle) {
      for (unsigned hz = 200; hz <= 450; hz += 80) {
        speaker.Tone(hz);
        wait(12);
      }
      speaker.Silence();
      wait(1000);
    }
    EXPECT_TRUE(speaker.Playing());
    speaker.Close();
    EXPECT_EQ(driver, "disk");
  }
  EXPECT_EQ(ReadFile(said), "") << "the audio libraries wrote to the terminal";

  const std::string bytes = ReadFile(file);
  std::vector<std::int16_t> x(bytes.size() / 2);
  std::memcpy(x.data(), bytes.data(), x.size() * 2);
  std::filesystem::remove(file);
  std::filesystem::remove(said);

  const auto groups = SoundGroups(x);
  ASSERT_EQ(groups.size(), 2u) << x.size() << " samples";
  const std::size_t tone = 12 * kRate / 1000;  // 576 samples
  for (const Group& g : groups) {
    // Four tones of 12 ms back to back, then the 1 ms fade.
    EXPECT_NEAR(static_cast<double>(g.last - g.first + 1),
                4 * tone + console::ToneRenderer::kFadeSamples, 3);
    for (int k = 0; k < 4; ++k) {
      const std::size_t from = g.first + k * tone;
      EXPECT_NEAR(ZeroCrossingHz(x, from + 40, from + tone - 40), 200 + 80 * k, 8) << k;
    }
  }
  // A cycle is 48 ms of tones and 1 s of silence (the disk driver's pace is
  // not exact: the silence takes up its drift).
  EXPECT_NEAR(static_cast<double>(groups[1].first - groups[0].first) / kRate, 1.048, 0.05);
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
