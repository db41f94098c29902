// Which host runs the course: the command line of NIMBO.EXE and the facts
// of the place it runs in, turned into a choice. Pure.
//
//   --window     the window of its own (needs a display)
//   --terminal   the terminal it was started in
//   --aspect     in the window: pixels 1.35 times as tall as wide, as a
//                monitor of the time showed the 720 x 400 picture
//   --help       the options
//
// Without --window or --terminal: the terminal when standard input and
// output both are one, else the window when a display exists (so that a
// desktop launcher opens the window). A display exists when DISPLAY or
// WAYLAND_DISPLAY is set and SDL's video driver is not one that shows
// nothing (offscreen, dummy, evdev).
#pragma once

#include <string>
#include <vector>

namespace console {

struct Options {
  enum class HostWish { kAny, kWindow, kTerminal };
  HostWish host = HostWish::kAny;
  bool aspect = false;
  bool help = false;
  std::string error;  // an unknown or clashing option, said in full
};

Options ParseOptions(const std::vector<std::string>& args);  // without argv[0]

// What the program found around it.
struct Surroundings {
  bool stdinTerminal = false;
  bool stdoutTerminal = false;
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string videoDriver;     // SDL_VIDEODRIVER
};

struct HostChoice {
  enum class Host { kTerminal, kWindow, kNone };
  Host host = Host::kNone;
  std::string reason;  // for kNone: why no host can run, said in full
};

HostChoice ChooseHost(Options::HostWish wish, const Surroundings& around);

// The text of --help.
std::string HelpText();

}  // namespace console
