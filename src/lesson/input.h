// Value input: the line editor and the readers of Readln statements, typed
// into a field of the I/O window, checked against the type's syntax and the
// lesson's bounds; hot keys end any input at once.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/real48.h"

// A set of characters, 256 bits; an empty set means " ".."~".
struct CharSet {
  std::array<std::uint8_t, 32> bits{};
  CharSet() = default;
  CharSet(std::initializer_list<std::uint8_t> chars);
  CharSet& AddRange(std::uint8_t first, std::uint8_t last);
  bool Has(std::uint8_t c) const { return bits[c / 8] & (1u << (c % 8)); }
  bool Empty() const;
  bool operator==(const CharSet&) const = default;
};

struct InputState {
  // Set by the number and character readers for their duration: the line
  // reader asks again after an empty entry and leaves the line open.
  bool refuseEmpty = false;
  // The first cell of the field of the last line edited (window
  // coordinates), where a reader asks again after a refused entry.
  int fieldColumn = 1, fieldRow = 1;
  // A key typed before the field was laid out (at the prompt of a Readln
  // line), taken as the first key of the next line edited; 0 = none.
  std::uint8_t pendingKey = 0;
};
extern InputState Input;

void ResetInputState();

std::string EditLine(const CharSet& allowed, int maxLen);
std::string ReadLine(int maxLen, const CharSet& allowed);
std::uint8_t ReadChar(const CharSet& allowed);
std::int16_t ReadInteger(int maxLen, std::int16_t min, std::int16_t max);
std::uint16_t ReadWord(int maxLen, std::uint16_t min, std::uint16_t max);
Real ReadReal(int maxLen, const Real& min, const Real& max);
