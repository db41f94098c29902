// Lesson 18: typed files. The file variable F assigned to TEMP.TYP in the
// current directory, a file of records Rec of an Integer, a String and a
// Real; records written, read and reached with Seek to record P; the file's
// state, position and size in the data window. The file is closed and
// erased when the lesson ends.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"
#include "runtime/pascalfile.h"
#include "runtime/pascalstring.h"
#include "runtime/real48.h"

inline constexpr char kTypedFileName[] = "TEMP.TYP";
inline constexpr int kTypedFileStringMax = 10;

#pragma pack(push, 1)
// One record of TEMP.TYP as it lies in memory and in the file: 19 bytes.
struct TypedFileRec {
  std::int16_t I = 0;
  PascalString<kTypedFileStringMax> S;
  Real R;
};
// The lesson's variables in their declaration order (F lowest).
struct TypedFileVars {
  pascal::TypedFileVar F;
  std::uint16_t P = 0;
  TypedFileRec Rec;
};
#pragma pack(pop)
static_assert(sizeof(TypedFileRec) == 19, "a record of TEMP.TYP takes 19 bytes");
extern TypedFileVars TypedFile;

void TypedFileLesson();

extern const LessonRecord TypedFileLessonRecord;
