// Text, number and file-error utilities shared by the whole program.
// Texts are CP866 byte strings of at most 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/real48.h"

std::uint16_t MaxWord(std::uint16_t a, std::uint16_t b);
// True when name is a regular file that opens for reading (a link to one
// counts); never waits, whatever lies under the name.
bool FileExists(std::string_view name);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Spaces(int n);
std::string UpperCase(std::string_view text);
std::string Truncate(std::string_view text, int n);
std::string PadRight(std::string_view text, int n);
std::string Center(std::string_view text, int width);
void Beep();
std::string IntToStr(std::int16_t value, int width);
std::string WordToStr(std::uint16_t value, int width);
std::string LongToStr(std::int32_t value, int width);
std::string RealToStr(const Real& value, int width, int decimals);
std::string BoolToStr(std::uint8_t b);
std::string HexWord(std::uint16_t value);
std::string HexByte(std::uint16_t value);
std::string BinWord(std::uint16_t value);
void FillGarbage(void* area, std::size_t size);
int RandomInRange(int a, int b);
Real RandomReal(const Real& a, const Real& b);
std::string IOErrorText(int code);
void ParseBinary(std::string_view text, Real& value, int& errorPosition);
void ParseHex(std::string_view text, Real& value, int& errorPosition);
inline void CallProc(void (*procedure)()) { if (procedure) procedure(); }

// Start-up: the random generator seeded from the clock, the fatal message
// emptied and the exit step that prints it installed.
void InitTextUtilities();
