// NIMBO.EXE's options and its choice of host: terminal, window, or neither.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/host_choice.h"

namespace {

using console::ChooseHost;
using console::HostChoice;
using console::Options;
using console::ParseOptions;
using Host = HostChoice::Host;
using Wish = Options::HostWish;

TEST(HostOptions, ParsedFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    Wish host;
    bool aspect, help, error;
  };
  const Case cases[] = {
      {{}, Wish::kAny, false, false, false},
      {{"--window"}, Wish::kWindow, false, false, false},
      {{"--terminal"}, Wish::kTerminal, false, false, false},
      {{"--window", "--aspect"}, Wish::kWindow, true, false, false},
      {{"--aspect"}, Wish::kAny, true, false, false},
      {{"--help"}, Wish::kAny, false, true, false},
      {{"-h"}, Wish::kAny, false, true, false},
      {{"--window", "--terminal"}, Wish::kWindow, false, false, true},
      {{"--windows"}, Wish::kAny, false, false, true},
      {{"-window"}, Wish::kAny, false, false, true},
      {{"NIMBO.HLP"}, Wish::kAny, false, false, true},
      {{""}, Wish::kAny, false, false, true},
  };
  for (const Case& c : cases) {
    const Options o = ParseOptions(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(o.host, c.host) << what;
    EXPECT_EQ(o.aspect, c.aspect) << what;
    EXPECT_EQ(o.help, c.help) << what;
    EXPECT_EQ(!o.error.empty(), c.error) << what;
  }
  EXPECT_NE(ParseOptions({"--windows"}).error.find("--windows"), std::string::npos);
}

TEST(HostChoice, FromTheOptionAndTheSurroundings) {
  struct Case {
    const char* what;
    Wish wish;
    bool in, out;
    const char *display, *wayland, *driver;
    Host want;
  };
  const Case cases[] = {
      {"a terminal", Wish::kAny, true, true, "", "", "", Host::kTerminal},
      {"a terminal on a desktop", Wish::kAny, true, true, ":0", "", "", Host::kTerminal},
      {"a desktop launcher", Wish::kAny, false, false, ":0", "", "", Host::kWindow},
      {"Wayland", Wish::kAny, false, false, "", "wayland-0", "", Host::kWindow},
      {"output piped", Wish::kAny, true, false, ":0", "", "", Host::kWindow},
      {"input piped", Wish::kAny, false, true, ":0", "", "", Host::kWindow},
      {"neither", Wish::kAny, false, false, "", "", "", Host::kNone},
      {"offscreen driver", Wish::kAny, false, false, ":0", "", "offscreen", Host::kNone},
      {"dummy driver", Wish::kAny, false, false, ":0", "", "dummy", Host::kNone},
      {"dummy in capitals", Wish::kAny, false, false, ":0", "", "DUMMY", Host::kNone},
      {"x11 driver", Wish::kAny, false, false, ":0", "", "x11", Host::kWindow},
      {"--window in a terminal", Wish::kWindow, true, true, ":0", "", "", Host::kWindow},
      {"--window without a display", Wish::kWindow, true, true, "", "", "", Host::kNone},
      {"--window, offscreen", Wish::kWindow, true, true, ":0", "", "offscreen", Host::kNone},
      {"--terminal on a desktop", Wish::kTerminal, false, false, ":0", "", "", Host::kTerminal},
      {"--terminal with nothing", Wish::kTerminal, false, false, "", "", "", Host::kTerminal},
  };
  for (const Case& c : cases) {
    console::Surroundings around;
    around.stdinTerminal = c.in;
    around.stdoutTerminal = c.out;
    around.display = c.display;
    around.waylandDisplay = c.wayland;
    around.videoDriver = c.driver;
    const HostChoice choice = ChooseHost(c.wish, around);
    EXPECT_EQ(choice.host, c.want) << c.what;
    EXPECT_EQ(choice.reason.empty(), c.want != Host::kNone) << c.what;
  }
}

}  // namespace
