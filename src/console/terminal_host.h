// The terminal host: the console services on the terminal the course runs
// in. It takes /dev/tty in raw mode (Ctrl-C, Ctrl-S, Ctrl-Z arrive as keys)
// on the alternate screen, shows the frames through the encoder, reads keys
// through the decoder, blinks the blinking cells itself, and gives the
// terminal back as it found it on every way out: the normal end, a signal
// from outside, a crash. A stop (SIGTSTP) gives it back too and takes it
// again on SIGCONT; a resize repaints everything. While the terminal is
// too small for the 80 x 25 cells it shows a notice instead, and of the keys
// only Alt-X is taken: any other would act on a screen the learner cannot
// see. Those keys are dropped, not kept for later.
//
// Nothing runs while the learner thinks: a key wait sleeps in poll() with no
// timeout unless a blink phase or a lone ESC is due. A delay reads what the
// terminal sends while it waits, so that every byte is stamped with the time
// it came: a key pressed during a delay is a key at the key test after it.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "console/host.h"
#include "console/kept_frame.h"
#include "console/speaker.h"
#include "console/terminal_decoder.h"
#include "console/terminal_encoder.h"

namespace console {

// Half a blink period, as on the VGA: on this long, then off this long.
inline constexpr unsigned kBlinkHalfPeriodMs = 230;

class TerminalHost : public Host {
 public:
  TerminalHost() = default;
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes the controlling terminal. False, with the reason written to err,
  // when there is none (or another TerminalHost holds it).
  bool Open(std::ostream& err);
  // Gives the terminal back; does nothing when it is not held.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  void Present(const Frame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t ReadKeyByte() override;
  bool KeyboardGone() override { return gone_ || fd_ < 0; }
  void Tone(unsigned hz) override { speaker_.Tone(hz); }
  void Silence() override { speaker_.Silence(); }
  void Bell() override;
  bool TonesHeard() override { return speaker_.Playing(); }
  void Delay(unsigned milliseconds) override;
  TimeOfDay Clock() override;
  int VideoMode() override;
  void Shutdown() override { Close(); }

 private:
  void MakeRaw();
  void Write(const std::string& bytes);
  void ReadInput();
  void AwaitInput(std::uint64_t until_ns);
  void DropUnseenKeys();
  void ServiceSignals();
  void UpdateSize();
  void ShowNotice();
  void Repaint();
  void RefreshBlink();
  bool Blinking() const;
  int WaitTimeoutMs() const;

  int fd_ = -1;
  termios saved_{};
  TerminalEncoder encoder_;
  TerminalDecoder decoder_;
  KeptFrame shown_;
  bool presented_ = false;
  int columns_ = kColumns, rows_ = kRows;
  bool tooSmall_ = false;
  bool gone_ = false;  // the terminal hung up: the program is ended by Alt-X
  KeyBytes keyBytes_;
  Speaker speaker_;
};

}  // namespace console
