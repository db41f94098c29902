// NIMBO.EXE: the course, in the terminal it was started in or in a window
// of its own (see console/host_choice.h for the options and the choice).
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/host_choice.h"
#include "console/sdl_audio.h"
#include "console/terminal_host.h"
#include "console/window_host.h"
#include "shell/startup.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

int RunInTerminal() {
  console::TerminalHost host;
  if (!host.Open(std::cerr)) return 1;
  const int code = RunProgram(host, std::cout);
  host.Close();
  return code;
}

int RunInWindow(bool aspect) {
  console::WindowHost host(aspect);
  if (!host.Open(std::cerr)) return 1;
  std::ostringstream fatal;
  const int code = RunProgram(host, fatal);
  host.Close();
  console::QuitSdl();  // the end of the run: SDL lets go of all it holds (its D-Bus link too)
  const std::string line = fatal.str();
  if (!line.empty()) {
    std::cout << line << std::flush;
    // Started from a desktop, nobody reads standard output: the line is
    // shown in a box of its own too.
    if (!isatty(STDOUT_FILENO))
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Nimbo", line.c_str(), nullptr);
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const console::Options options = console::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::cerr << options.error;
    return 2;
  }
  if (options.help) {
    std::cout << console::HelpText();
    return 0;
  }
  console::Surroundings around;
  around.stdinTerminal = isatty(STDIN_FILENO);
  around.stdoutTerminal = isatty(STDOUT_FILENO);
  around.display = Env("DISPLAY");
  around.waylandDisplay = Env("WAYLAND_DISPLAY");
  around.videoDriver = Env("SDL_VIDEODRIVER");
  const console::HostChoice choice = console::ChooseHost(options.host, around);
  switch (choice.host) {
    case console::HostChoice::Host::kTerminal:
      return RunInTerminal();
    case console::HostChoice::Host::kWindow:
      return RunInWindow(options.aspect);
    case console::HostChoice::Host::kNone:
      break;
  }
  std::cerr << choice.reason;
  return 1;
}
