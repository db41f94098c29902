// The headless host: the console of the scenario tests. Keys come from a
// script (optionally stamped with a virtual time), delays advance a virtual
// clock at once, tones are recorded on a timeline, and the time of day can
// be set. The cell screen itself is read from console::Console.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/host.h"

namespace console {

// Thrown when the program waits for a key that the script does not hold, so
// that a scenario whose program hangs fails instead of waiting forever.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

struct ToneEvent {
  std::uint64_t at;  // virtual milliseconds
  unsigned hz;       // 0 = silence
  bool operator==(const ToneEvent&) const = default;
};

class HeadlessHost : public Host {
 public:
  // Keys: a character (CP866 byte), or an extended key by its scan code.
  // at_ms < 0: available at once; otherwise not before that virtual time
  // (a key wait advances the clock to it).
  void AddChar(std::uint8_t ch, long at_ms = -1);
  void AddText(const std::string& cp866_text);
  void AddExtended(std::uint8_t scan, long at_ms = -1);
  // Runs when the program reaches this point of the script, i.e. when it
  // next waits for a key after the keys before it (a mere test for a
  // waiting key does not run it).
  void AddCheck(std::function<void()> check);
  bool ScriptDone() const { return script_.empty(); }

  void SetVideoMode(int mode) { videoMode_ = mode; }
  void SetTimeOfDay(TimeOfDay t) { timeOfDay_ = t; }
  void SetTonesHeard(bool heard) { tonesHeard_ = heard; }

  std::uint64_t Now() const { return now_; }
  const std::vector<ToneEvent>& Tones() const { return tones_; }
  int Bells() const { return bells_; }
  int Presents() const { return presents_; }
  int KeyTests() const { return keyTests_; }

  void Present(const Frame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t ReadKeyByte() override;
  void Tone(unsigned hz) override;
  void Silence() override;
  void Bell() override;
  void Delay(unsigned milliseconds) override;
  TimeOfDay Clock() override;
  int VideoMode() override { return videoMode_; }
  bool TonesHeard() override { return tonesHeard_; }

 private:
  struct Entry {
    std::uint8_t byte = 0;
    long at = -1;
    std::function<void()> check;
  };
  void RunChecks();

  std::deque<Entry> script_;
  std::uint64_t now_ = 0;
  std::vector<ToneEvent> tones_;
  int bells_ = 0, presents_ = 0, keyTests_ = 0;
  int videoMode_ = 3;
  bool tonesHeard_ = false;
  TimeOfDay timeOfDay_{10, 0, 0, 0};
};

}  // namespace console
