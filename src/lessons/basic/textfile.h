// Lesson 17: Text files. The file variable F assigned to TEMP.TXT in the
// current directory, opened for writing, reading or appending; a Char, an
// Integer, a Real and a String written to it and read back; the file's
// state and every file statement's I/O result in the data window. The file
// is closed and erased when the lesson ends.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"
#include "runtime/pascalfile.h"
#include "runtime/pascalstring.h"
#include "runtime/real48.h"

inline constexpr char kTextFileName[] = "TEMP.TXT";
inline constexpr int kTextFileStringMax = 10;

#pragma pack(push, 1)
// The lesson's variables in their declaration order (F lowest).
struct TextFileVars {
  pascal::TextFileVar F;
  std::uint8_t C = 0;
  std::int16_t I = 0;
  Real R;
  PascalString<kTextFileStringMax> S;
};
#pragma pack(pop)
extern TextFileVars TextFile;

void TextFileLesson();

extern const LessonRecord TextFileLessonRecord;
