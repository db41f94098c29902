#include "console/sound_choice.h"

#include <cstdlib>
#include <string_view>

namespace console {

bool SoundWanted(const char* nimboSound, bool remote) {
  const std::string_view v = nimboSound ? nimboSound : "";
  if (v == "on") return true;
  if (v == "off") return false;
  return !remote;
}

bool SoundWantedHere() {
  bool remote = false;
  for (const char* name : {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"}) {
    const char* v = std::getenv(name);
    remote |= v && *v;
  }
  return SoundWanted(std::getenv("NIMBO_SOUND"), remote);
}

}  // namespace console
