// Whether the course plays its tones aloud. The learner decides with
// NIMBO_SOUND=on or NIMBO_SOUND=off; without it the tones are played, except
// in a remote session (SSH), where the machine's speakers are not the
// learner's: there they are silent unless NIMBO_SOUND=on asks for them.
#pragma once

namespace console {

// nimboSound: the value of NIMBO_SOUND (nullptr when unset); remote: the
// program runs in an SSH session.
bool SoundWanted(const char* nimboSound, bool remote);

// SoundWanted for this process's environment (SSH_CONNECTION, SSH_CLIENT or
// SSH_TTY set and not empty make a remote session).
bool SoundWantedHere();

}  // namespace console
