#include "console/host_choice.h"

#include <algorithm>
#include <cctype>

namespace console {

namespace {

bool DisplayExists(const Surroundings& around, std::string& why) {
  std::string driver = around.videoDriver;
  std::transform(driver.begin(), driver.end(), driver.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    why = "NIMBO.EXE: окно не видно никому (SDL_VIDEODRIVER=" + around.videoDriver +
          "), курс не запущен.\n";
    return false;
  }
  if (around.display.empty() && around.waylandDisplay.empty()) {
    why = "NIMBO.EXE: нет дисплея для окна (не заданы DISPLAY и WAYLAND_DISPLAY), "
          "курс не запущен.\n";
    return false;
  }
  return true;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool window = false, terminal = false;
  for (const std::string& a : args) {
    if (a == "--window") window = true;
    else if (a == "--terminal") terminal = true;
    else if (a == "--aspect") o.aspect = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (o.error.empty())
      o.error = "NIMBO.EXE: неизвестный параметр \"" + a + "\" (список: NIMBO.EXE --help).\n";
  }
  if (window && terminal && o.error.empty())
    o.error = "NIMBO.EXE: --window и --terminal вместе не задаются.\n";
  o.host = window ? Options::HostWish::kWindow
           : terminal ? Options::HostWish::kTerminal
                      : Options::HostWish::kAny;
  return o;
}

HostChoice ChooseHost(Options::HostWish wish, const Surroundings& around) {
  using Host = HostChoice::Host;
  if (wish == Options::HostWish::kTerminal) return {Host::kTerminal, {}};
  if (wish == Options::HostWish::kAny && around.stdinTerminal && around.stdoutTerminal)
    return {Host::kTerminal, {}};
  std::string why;
  if (DisplayExists(around, why)) return {Host::kWindow, {}};
  if (wish == Options::HostWish::kAny)
    why += "NIMBO.EXE: в терминале курс запускают из терминала (или NIMBO.EXE --terminal).\n";
  return {Host::kNone, why};
}

std::string HelpText() {
  return "Курс языка Паскаль NIMBO.EXE.\n"
         "Запуск: NIMBO.EXE [параметры]\n"
         "  --window    в своём окне (нужен дисплей)\n"
         "  --terminal  в терминале, из которого запущен\n"
         "  --aspect    в окне: точка в 1,35 раза выше, чем широка, как на мониторе\n"
         "  --help      этот список\n"
         "Без --window и --terminal курс идёт в терминале, если ввод и вывод - терминал,\n"
         "иначе в окне, если есть дисплей.\n";
}

}  // namespace console
