#include "lessons/basic/textfile.h"

#include <cstddef>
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

TextFileVars TextFile;

namespace {

Menu* CurrentStatement = nullptr;

constexpr int kRowF = 1, kRowC = 2, kRowI = 3, kRowR = 4, kRowS = 5;

TextFileVars& V() { return TextFile; }

// A file statement: its I/O result goes to the data window, which reports a
// failure through the F row and then leaves every row as it was.
void Report(int result, int readRow = 0) {
  VarTable.LessonIOResult = static_cast<std::uint16_t>(result);
  ShowVar(kRowF);
  if (readRow != 0) ShowVar(readRow);
}

void AssignF() { Report(pascal::Assign(V().F, kTextFileName)); }
void RewriteF() { Report(pascal::Rewrite(V().F)); }
void ResetF() { Report(pascal::Reset(V().F)); }
void CloseF() { Report(pascal::Close(V().F)); }
void EraseF() { Report(pascal::Erase(V().F)); }
void AppendF() { Report(pascal::Append(V().F)); }

void ReadlnC() {
  VarTable.LessonIOResult = 0;
  const std::uint8_t c = ReadChar(CharSet{});
  if (Keys.HotKeyHit) return;
  V().C = c;
  ShowVar(kRowC);
}

void ReadlnI() {
  VarTable.LessonIOResult = 0;
  const std::int16_t i = ReadInteger(18, -32768, 32767);
  if (Keys.HotKeyHit) return;
  V().I = i;
  ShowVar(kRowI);
}

const Real& ReadBound() {
  static const Real bound = Real::FromDouble(1e30);
  return bound;
}

void ReadlnR() {
  VarTable.LessonIOResult = 0;
  const Real r = ReadReal(25, -ReadBound(), ReadBound());
  if (Keys.HotKeyHit) return;
  V().R = r;
  ShowVar(kRowR);
}

void ReadlnS() {
  VarTable.LessonIOResult = 0;
  const std::string line = ReadLine(kTextFileStringMax, CharSet{});
  if (Keys.HotKeyHit) return;
  V().S.Assign(line);
  ShowVar(kRowS);
}

// The file statements work on copies of the packed fields and store them
// back, so that no reference to an unaligned member is taken.
void ReadFC() {
  std::uint8_t c = 0;
  const int result = pascal::ReadChar(V().F, c);
  V().C = c;
  Report(result, kRowC);
}

void ReadFI() {
  std::int16_t i = 0;
  const int result = pascal::ReadInteger(V().F, i);
  V().I = i;
  Report(result, kRowI);
}

void ReadFR() {
  Real r;
  const int result = pascal::ReadReal(V().F, r);
  V().R = r;
  Report(result, kRowR);
}

void ReadFS() { Report(pascal::ReadString(V().F, V().S), kRowS); }
void ReadlnF() { Report(pascal::Readln(V().F)); }
void WriteFC() { Report(pascal::WriteChar(V().F, V().C)); }
void WriteFI() { Report(pascal::WriteInteger(V().F, V().I)); }
void WriteFR() { Report(pascal::WriteReal(V().F, V().R)); }
void WriteFS() { Report(pascal::WriteString(V().F, V().S.Text())); }
void WritelnF() { Report(pascal::Writeln(V().F)); }

// F not assigned; C, I, R and S random, S of a random length up to 10.
void Init() {
  DeclareVar(kRowF, kVarText, "F", &TextFile.F);
  DeclareVar(kRowC, kVarChar, "C", &TextFile.C);
  DeclareVar(kRowI, kVarInteger, "I", &TextFile.I);
  DeclareVar(kRowR, kVarReal, "R", &TextFile.R);
  DeclareStringVar(kRowS, "S", TextFile.S);
  pascal::Drop(TextFile.F);
  FillGarbage(&TextFile.C, sizeof TextFile - offsetof(TextFileVars, C));
  TextFile.S.length = static_cast<std::uint8_t>(RandomInRange(0, kTextFileStringMax));
  LayoutLessonScreen(true);
}

// No TEMP.TXT is left behind: the file is closed and erased, whatever the
// learner did with it.
void CleanUp() {
  pascal::TextFileVar& f = TextFile.F;
  if (f.state.mode != kFileClosed) pascal::Close(f);
  pascal::Assign(f, kTextFileName);
  pascal::Erase(f);
}

constexpr LessonStatement kStatements[] = {
    {"Assign(F, 'TEMP.TXT');", &AssignF},       {"Rewrite(F);", &RewriteF},  {"Reset(F);", &ResetF},
    {"Close(F);", &CloseF},    {"Erase(F);", &EraseF},      {"Append(F);", &AppendF},
    {"Readln(C);", &ReadlnC},  {"Readln(I);", &ReadlnI},    {"Readln(R);", &ReadlnR},
    {"Readln(S);", &ReadlnS},  {"Read(F, C);", &ReadFC},    {"Read(F, I);", &ReadFI},
    {"Read(F, R);", &ReadFR},  {"Read(F, S);", &ReadFS},    {"Readln(F);", &ReadlnF},
    {"Write(F, C);", &WriteFC}, {"Write(F, I);", &WriteFI}, {"Write(F, R);", &WriteFR},
    {"Write(F, S);", &WriteFS}, {"Writeln(F);", &WritelnF},
};
static_assert(std::string_view(kStatements[0].text).substr(11, 8) == kTextFileName,
              "Assign names the lesson's scratch file");

}  // namespace

void TextFileLesson() {
  MenuInit(LessonMenu, 1, 1, 11, true, "", &Init, nullptr);
  AddStatements(kStatements);
  // The scratch file goes however the lesson ends: by its menu, by a fatal
  // stop unwinding through here, or (the note) by a signal from outside.
  KeepScratchFile(kTextFileName);
  struct CleanUpAtEnd {
    ~CleanUpAtEnd() {
      CleanUp();
      ForgetScratchFile(kTextFileName);
    }
  } cleanUpAtEnd;
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord TextFileLessonRecord = {
    .number = 17,
    .group = LessonGroup::kBasicElements,
    .menuText = "Текст-файл"_cpz,
    .run = &TextFileLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true, .scratchFile = kTextFileName},
    .state = FileLessonStateOf<TextFile, kTextFileName>(),
};
