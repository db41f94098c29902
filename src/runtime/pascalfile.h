// The Pascal file layer of the file lessons: Text files and typed files on
// real files of the current directory, with the I/O result codes of the
// runtime (0 = success; 2..5 from the file system, 100..106 from the layer).
//
// A file variable lies in the lesson's memory like a Pascal one: it begins
// with the FileVarState that the data window reads, and it holds its name,
// the handle of the open file and (a Text file) its 128-byte buffer. All
// bytes zero is a file not yet assigned. The layer keeps the state up to
// date after every operation, so that the data window shows the file as the
// program sees it.
//
// Every operation returns its I/O result; a failing one changes nothing but
// what its rule names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/filevarstate.h"
#include "runtime/ioresult.h"
#include "runtime/pascalstring.h"
#include "runtime/real48.h"

namespace pascal {

inline constexpr int kFileNameLength = 79;
inline constexpr int kTextBufferSize = 128;


#pragma pack(push, 1)
// A Text file variable: 256 bytes.
struct TextFileVar {
  FileVarState state;
  std::uint8_t assigned = 0;
  std::int32_t handle = 0;  // valid while the state's mode is not closed
  std::uint8_t nameLength = 0;
  char name[kFileNameLength] = {};
  // Input: the bytes read ahead, bufPos the next one, bufEnd the count.
  // Output: bufEnd bytes waiting to be written.
  std::uint8_t bufPos = 0, bufEnd = 0;
  std::uint8_t buffer[kTextBufferSize] = {};
  std::uint8_t unused[17] = {};
};

// A typed file variable: 128 bytes. Open means open for reading and writing.
struct TypedFileVar {
  FileVarState state;
  std::uint8_t assigned = 0;
  std::int32_t handle = 0;  // valid while the state's mode is not closed
  std::uint8_t nameLength = 0;
  char name[kFileNameLength] = {};
  std::uint16_t recordSize = 0;
  std::int64_t position = 0;  // in bytes
  std::uint8_t unused[9] = {};
};
#pragma pack(pop)
static_assert(sizeof(TextFileVar) == 256, "a Text file variable takes 256 bytes");
static_assert(sizeof(TypedFileVar) == 128, "a typed file variable takes 128 bytes");

// Releases the handle of an open file without writing anything and sets
// every byte to zero: the file is not assigned.
void Drop(TextFileVar& f);
void Drop(TypedFileVar& f);

// The name, cut to 79 characters; the file is closed (an open one is
// dropped, its unwritten output lost). Always 0.
int Assign(TextFileVar& f, std::string_view name);
int Assign(TypedFileVar& f, std::string_view name);
// Deletes the file named in f, whatever f's state.
int Erase(const TextFileVar& f);
int Erase(const TypedFileVar& f);

// --- Text files -------------------------------------------------------------

// Create or empty, for output.
int Rewrite(TextFileVar& f);
// An existing file, for input.
int Reset(TextFileVar& f);
// An existing file, for output at its end; a Ctrl-Z (26) among its last 128
// bytes ends the file there.
int Append(TextFileVar& f);
// Writes out the buffered output and closes.
int Close(TextFileVar& f);

// Read(F, C): the next character, line end characters included; at the end
// the character 26.
int ReadChar(TextFileVar& f, std::uint8_t& c);
// Read(F, I) and Read(F, R): blanks, tabs and line ends skipped, then the
// characters up to the next one of code 32 or less; nothing there gives 0.
int ReadInteger(TextFileVar& f, std::int16_t& i);
int ReadReal(TextFileVar& f, Real& r);
// Read(F, S): the characters up to the next carriage return, at most max;
// the line end stays unread.
int ReadString(TextFileVar& f, std::string& s, int max);
template <std::size_t Max>
int ReadString(TextFileVar& f, PascalString<Max>& s) {
  std::string text;
  const int result = ReadString(f, text, static_cast<int>(Max));
  s.Assign(text);
  return result;
}
// Readln(F): past the next carriage return and a line feed right after it.
int Readln(TextFileVar& f);

int WriteChar(TextFileVar& f, std::uint8_t c);
int WriteInteger(TextFileVar& f, std::int16_t i);
// In floating-point notation in 17 columns: " 1.0000000000E+00".
int WriteReal(TextFileVar& f, const Real& r);
int WriteString(TextFileVar& f, std::string_view s);
// The line end: carriage return and line feed.
int Writeln(TextFileVar& f);

// Of a file open for input (false otherwise). Eoln is also true at the end.
bool Eof(TextFileVar& f);
bool Eoln(TextFileVar& f);

// --- Typed files ------------------------------------------------------------

// Create or empty; open for reading and writing at record 0.
int Rewrite(TypedFileVar& f, std::uint16_t recordSize);
// An existing file; open for reading and writing at record 0.
int Reset(TypedFileVar& f, std::uint16_t recordSize);
int Close(TypedFileVar& f);
// The record at the position into rec; the position moves on. A part of a
// record (copied as far as it goes) or none at all: 100.
int ReadRecord(TypedFileVar& f, void* rec);
// rec at the position, overwriting or extending the file.
int WriteRecord(TypedFileVar& f, const void* rec);
// To record n; beyond the end is allowed (a Write there extends the file).
int Seek(TypedFileVar& f, std::uint32_t n);
// In records, of an open file (0 otherwise).
std::int64_t FilePos(const TypedFileVar& f);
std::int64_t FileSize(const TypedFileVar& f);
bool Eof(const TypedFileVar& f);

}  // namespace pascal
