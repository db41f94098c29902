// The input side of the terminal host: the bytes a terminal sends turned into
// the keys of a PC keyboard (a CP866 character, or an extended key by its
// scan code). Pure: the host feeds it what it read and when.
//
// Understood: the CSI and SS3 forms of xterm, VTE, Konsole, tmux/screen, the
// Linux console, PuTTY and rxvt, with modifier parameters; Alt as an ESC
// prefix and as 8-bit meta input, also with a Cyrillic layout (ESC + "ч" is
// Alt-X, the key of the same place), and mlterm's Alt with a Cyrillic
// letter (its UTF-8 bytes as Latin-1 characters); typed Cyrillic and other
// characters of code page 866 as strict UTF-8 (no overlong forms, no
// surrogates). A lone ESC is the Esc key once kEscTimeoutMs have passed
// without the rest of a sequence. Unknown sequences are dropped whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace console {

// Bytes that follow an ESC later than this are not part of its sequence.
inline constexpr std::uint64_t kEscTimeoutMs = 30;

class TerminalDecoder {
 public:
  // Bytes as read from the terminal at time now_ms (milliseconds of any
  // steady clock).
  void Feed(const char* bytes, std::size_t n, std::uint64_t now_ms);
  // Takes the next complete key; false when there is none (yet).
  bool Next(Key& out, std::uint64_t now_ms);
  // True when Next would give a key.
  bool HasKey(std::uint64_t now_ms);
  // The key Next would give, left in place; false when there is none (yet).
  bool Peek(Key& out, std::uint64_t now_ms);
  // When a pending incomplete sequence (a lone ESC, say) must be looked at
  // again: by then it is complete or it is taken as it stands.
  std::optional<std::uint64_t> Deadline() const;
  // The keys decoded and not yet taken plus the bytes not yet decoded.
  std::size_t Backlog() const { return keys_.size() + (bytes_.size() - head_); }

  // A key sequence of this terminal (from its terminfo entry), recognised
  // before the built-in forms. Only ESC sequences of three bytes or more are
  // taken, so that ESC + a letter stays Alt with that letter.
  void AddSequence(std::string_view sequence, Key key);

  // The terminal's answer to a query of a DEC private mode (DECRQM):
  // 0 not recognised, 1 set, 2 reset, 3 permanently set, 4 permanently
  // reset. Taken once.
  std::optional<int> TakeModeReport(int mode);

 private:
  void Decode(std::uint64_t now);
  std::size_t Parse(std::string_view s, bool closed);
  std::size_t ParseEscape(std::string_view s, bool closed);
  std::size_t ParseCsi(std::string_view s, bool closed);
  std::size_t ParseSs3(std::string_view s, bool closed);
  std::size_t ParseHigh(std::string_view s, bool closed);
  void InterpretCsi(std::string_view params, std::string_view intermediates, char final);
  void Push(std::optional<Key> key);

  std::string bytes_;                // received; decoded up to head_
  std::vector<std::uint64_t> times_;  // arrival time of every byte of bytes_
  std::size_t head_ = 0;              // the first byte not yet decoded
  std::deque<Key> keys_;
  std::vector<std::pair<std::string, Key>> sequences_;
  std::map<int, int> modeReports_;
};

}  // namespace console
