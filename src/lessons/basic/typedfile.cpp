#include "lessons/basic/typedfile.h"

#include <string>
#include <string_view>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "lessons/basic/scratchfilecopy.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/scratchfiles.h"
#include "screen/keys.h"
#include "screen/textutil.h"

TypedFileVars TypedFile;

namespace {

Menu* CurrentStatement = nullptr;

constexpr int kRowF = 1, kRowP = 2, kRowI = 3, kRowS = 4, kRowR = 5;
constexpr std::uint16_t kRecordSize = sizeof(TypedFileRec);

TypedFileVars& V() { return TypedFile; }

// A file statement: its I/O result goes to the data window, which reports a
// failure through the F row and then leaves every row as it was.
void Report(int result) {
  VarTable.LessonIOResult = static_cast<std::uint16_t>(result);
  ShowVar(kRowF);
}

void AssignF() { Report(pascal::Assign(V().F, kTypedFileName)); }
void RewriteF() { Report(pascal::Rewrite(V().F, kRecordSize)); }
void ResetF() { Report(pascal::Reset(V().F, kRecordSize)); }
void CloseF() { Report(pascal::Close(V().F)); }
void EraseF() { Report(pascal::Erase(V().F)); }

void ReadF() {
  Report(pascal::ReadRecord(V().F, &V().Rec));
  ShowVar(kRowI);
  ShowVar(kRowS);
  ShowVar(kRowR);
}

void WriteF() { Report(pascal::WriteRecord(V().F, &V().Rec)); }
void SeekF() { Report(pascal::Seek(V().F, V().P)); }

void ReadlnI() {
  VarTable.LessonIOResult = 0;
  const std::int16_t i = ReadInteger(18, -32768, 32767);
  if (Keys.HotKeyHit) return;
  V().Rec.I = i;
  ShowVar(kRowI);
}

void ReadlnS() {
  VarTable.LessonIOResult = 0;
  const std::string line = ReadLine(kTypedFileStringMax, CharSet{});
  if (Keys.HotKeyHit) return;
  V().Rec.S.Assign(line);
  ShowVar(kRowS);
}

// 1E20: the largest magnitude the lesson's Reals take.
const Real& Bound() {
  static const Real bound = Real::FromDouble(1e20);
  return bound;
}

void ReadlnR() {
  VarTable.LessonIOResult = 0;
  const Real r = ReadReal(15, -Bound(), Bound());
  if (Keys.HotKeyHit) return;
  V().Rec.R = r;
  ShowVar(kRowR);
}

void ReadlnP() {
  VarTable.LessonIOResult = 0;
  const std::uint16_t p = ReadWord(17, 0, 65535);
  if (Keys.HotKeyHit) return;
  V().P = p;
  ShowVar(kRowP);
}

// F not assigned; P, Rec.I and Rec.S random (Rec.S of a random length up to
// 10), Rec.R a random Real of the lesson's range.
void Init() {
  DeclareVar(kRowF, kVarFile, "F", &TypedFile.F);
  DeclareVar(kRowP, kVarWord, "P", &TypedFile.P);
  DeclareVar(kRowI, kVarInteger, "Rec.I", &TypedFile.Rec.I);
  DeclareStringVar(kRowS, "Rec.S", TypedFile.Rec.S);
  DeclareVar(kRowR, kVarReal, "Rec.R", &TypedFile.Rec.R);
  pascal::Drop(TypedFile.F);
  FillGarbage(&TypedFile.P, sizeof TypedFile.P + sizeof TypedFile.Rec.I + sizeof TypedFile.Rec.S);
  TypedFile.Rec.S.length = static_cast<std::uint8_t>(RandomInRange(0, kTypedFileStringMax));
  TypedFile.Rec.R = RandomReal(-Bound(), Bound());
  LayoutLessonScreen(true);
}

// No TEMP.TYP is left behind: the file is closed and erased, whatever the
// learner did with it.
void CleanUp() {
  pascal::TypedFileVar& f = TypedFile.F;
  if (f.state.mode != kFileClosed) pascal::Close(f);
  pascal::Assign(f, kTypedFileName);
  pascal::Erase(f);
}

constexpr LessonStatement kStatements[] = {
    {"Assign(F, 'TEMP.TYP');", &AssignF},          {"Rewrite(F);", &RewriteF},     {"Reset(F);", &ResetF},
    {"Close(F);", &CloseF},       {"Erase(F);", &EraseF},         {"Read(F, Rec);", &ReadF},
    {"Write(F, Rec);", &WriteF},  {"Seek(F, P);", &SeekF},        {"Readln(Rec.I);", &ReadlnI},
    {"Readln(Rec.S);", &ReadlnS}, {"Readln(Rec.R);", &ReadlnR},   {"Readln(P);", &ReadlnP},
};
static_assert(std::string_view(kStatements[0].text).substr(11, 8) == kTypedFileName,
              "Assign names the lesson's scratch file");

}  // namespace

void TypedFileLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  // The scratch file goes however the lesson ends: by its menu, by a fatal
  // stop unwinding through here, or (the note) by a signal from outside.
  KeepScratchFile(kTypedFileName);
  struct CleanUpAtEnd {
    ~CleanUpAtEnd() {
      CleanUp();
      ForgetScratchFile(kTypedFileName);
    }
  } cleanUpAtEnd;
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord TypedFileLessonRecord = {
    .number = 18,
    .group = LessonGroup::kBasicElements,
    .menuText = "Типир.файлы"_cpz,
    .run = &TypedFileLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true, .scratchFile = kTypedFileName},
    .state = FileLessonStateOf<TypedFile, kTypedFileName>(),
};
