// SDL loaded on demand: without the library on the machine the window says
// why it does not open and the speaker is silent, with the course's timing
// intact. Each case runs in a process of its own (the library is looked for
// once per process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "console/sdl_library.h"
#include "console/speaker.h"
#include "console/sdl_audio.h"
#include "console/window_host.h"

namespace {

constexpr const char* kAbsent = "libnimbo-absent-sdl.so.0";

// The window: Open fails with the loader's reason in the message.
void OpenTheWindowWithoutSdl() {
  console::UseSdlLibraryFile(kAbsent);
  setenv("DISPLAY", ":0", 1);
  console::WindowHost host;
  std::ostringstream err;
  const bool opened = host.Open(err);
  std::cerr << "opened " << opened << " loaded " << console::SdlLibraryLoaded() << ": " << err.str();
  std::exit(opened ? 1 : 0);
}

// The speaker: a tone, a delay and silence, heard by nobody, on time.
void PlayWithoutSdl() {
  console::UseSdlLibraryFile(kAbsent);
  setenv("NIMBO_SOUND", "on", 1);
  console::Speaker speaker;
  speaker.Tone(440);
  const std::uint64_t start = speaker.ProgramNs();
  const std::uint64_t end = speaker.Delay(20);
  speaker.Silence();
  std::cerr << "playing " << speaker.Playing() << " delay " << (end - start) / 1'000'000 << " ms";
  speaker.Close();
  std::exit(0);
}

TEST(SdlLibrary, WithoutTheLibraryTheWindowSaysWhyItDoesNotOpen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenTheWindowWithoutSdl(), ::testing::ExitedWithCode(0),
              "opened 0 loaded 0: NIMBO.EXE: окно не открывается \\(libnimbo-absent-sdl.so.0: .*\\)\\.");
}

TEST(SdlLibrary, WithoutTheLibraryTheSpeakerIsSilentAndOnTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlayWithoutSdl(), ::testing::ExitedWithCode(0), "playing 0 delay 20 ms");
}

}  // namespace
