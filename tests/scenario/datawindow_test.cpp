// The data window on the headless host: the header and rule of both layouts,
// the cells of a row, the value text of every type, the modelled addresses,
// the blink of a changed row, and the report of a failed file statement.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "lesson_parts_fixture.h"
#include "screen/textutil.h"

namespace {

using namespace lessontest;

// Attribute bytes the data window is expected to use, taken from its own colour set so that the
// tests compare roles (low, normal, high, inverse) and not fixed colours. Bars and the rule are
// low, the header text normal, row text high, and the blink alternates inverse with high.
constexpr std::uint8_t kLowAttr = kDataSet[kLow];
constexpr std::uint8_t kNormalAttr = kDataSet[kNormal];
constexpr std::uint8_t kHighAttr = kDataSet[kHigh];
constexpr std::uint8_t kInverseAttr = kDataSet[kInverse];

// The value field of a row: first screen column of the text (after the
// field's leading blank) and its width.
struct Field {
  int firstColumn;
  int width;
};
// Both fields end in screen column 79, the last one inside the frame: 37 + 43 - 1 and 23 + 57 - 1.
// The start follows from the last bar: window column 34 is screen column 35, then comes the blank
// in 36 and the text from 37. In the short layout the bar is in screen column 21, the blank in 22
// and the text from 23.
constexpr Field kLongField{37, 43};
constexpr Field kShortField{23, 57};
Field ValueField(bool hexBin) { return hexBin ? kLongField : kShortField; }

// Expected texts are written in UTF-8, but cutting and padding have to work on CP866, where one
// byte is one screen column.
std::string Cp(const std::string& utf8) { return cp866::FromUtf8Lossy(utf8); }

// The text of a row's value field, as UTF-8.
std::string FieldText(int screenRow, bool hexBin) {
  const Field f = ValueField(hexBin);
  return probe::RowText(screenRow, f.firstColumn, f.firstColumn + f.width - 1);
}
// Pads in CP866 and converts back afterwards. "Закрыт" takes 12 bytes in UTF-8 but 6 columns, so
// padding the UTF-8 string directly would come out 6 blanks short. Comparing the full field width
// also catches leftovers to the right of the value.
std::string Padded(const std::string& utf8, bool hexBin) {
  return cp866::ToUtf8(PadRight(Cp(utf8), ValueField(hexBin).width));
}

// Gives the memory image of a value as a lesson variable would hold it, so that a table row can
// describe any type by its bytes. The memcpy requires T to be trivially copyable.
template <typename T>
std::vector<std::uint8_t> Bytes(const T& value) {
  std::vector<std::uint8_t> b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  return b;
}
std::vector<std::uint8_t> RealBytes(double d) {
  const Real r = Real::FromDouble(d);
  return {r.bytes.begin(), r.bytes.end()};
}
// Builds the image of a file variable. Position and size matter for the typed file rows; the text
// file rows leave them at 0. The table sets both end flags for an output and a closed text file
// too, to show that EOLN and EOF appear for a text file open for input but not for these.
std::vector<std::uint8_t> FileBytes(FileVarMode mode, bool eoln, bool eof,
                                    std::int32_t position = 0, std::int32_t size = 0) {
  FileVarState f;
  f.mode = mode;
  f.atEoln = eoln;
  f.atEof = eof;
  f.position = position;
  f.size = size;
  return Bytes(f);
}

#pragma pack(push, 1)
// Packed, so that the distance between two members is exactly the sum of the sizes between them.
// The expected addresses $0000, $0002 and $0004 are these distances.
struct IntegerVars {
  std::int16_t X, Y, Z;
};
// Parameters kept below the main program's variables, as on the stack.
struct StackVars {
  // The order of the members is the point here: A lies 4 bytes and B 2 bytes below X, which the
  // stack test declares as its first row.
  std::int16_t A, B, X, Y;
};
struct PointerVars {
  std::int16_t X, Y;
  // With 2 + 2 bytes before it and 4 bytes of its own, P puts cell at distance 8, which the
  // pointer tests expect as DSEG:$0008.
  FarAddress P;
  std::int16_t cell;  // what a pointer designates that is not X or Y
};
struct FileVars {
  FileVarState F;
  std::int16_t I;
};
#pragma pack(pop)

class DataWindowTest : public LessonPartsScenario {
 protected:
  // A member and not a local of DeclareIntegers, because the slots go on reading this memory
  // whenever a row is drawn.
  IntegerVars ints{};

  // Passes addresses, not values: a test may change ints afterwards and the next drawing shows the
  // new numbers. Slot 1 is X, so X is also the origin of the address column.
  void DeclareIntegers() {
    DeclareVar(1, kVarInteger, "X", &ints.X);
    DeclareVar(2, kVarInteger, "Y", &ints.Y);
    DeclareVar(3, kVarInteger, "Z", &ints.Z);
  }
};

// --- header, rule and row cells --------------------------------------------

struct LayoutCase {
  bool hexBin;
  // May be shorter than the window: the test fills it with blanks to 78 columns. The rule has to
  // be given in full.
  const char* header;  // with the bars in place
  const char* rule;
  // Window column 1 is screen column 2, behind the frame, so the checks add 1 to each of these.
  std::vector<int> bars;  // window columns
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << (c.hexBin ? "long" : "short"); }

class DataWindowLayoutTest : public DataWindowTest,
                             public testing::WithParamInterface<LayoutCase> {};

TEST_P(DataWindowLayoutTest, HeaderAndRuleRowsCellByCell) {
  const LayoutCase& c = GetParam();
  SetShowHexBin(c.hexBin);
  DeclareIntegers();
  OpenDataWindow(3);
  DrawDataWindow();

  // DataRow turns a row of the window into a screen row. The header is row 1, the rule row 2 and
  // slot n row n + 2, so three variables take the screen rows 19 to 23.
  const int header = DataRow(1), rule = DataRow(2);
  EXPECT_EQ(header, 19);
  EXPECT_EQ(probe::RowText(header, 2, 79),
            cp866::ToUtf8(PadRight(Cp(c.header), 78)));
  EXPECT_EQ(probe::RowText(rule, 2, 79), c.rule);
  // Both attributes are checked in each of the 78 columns, so a colour run that is one cell too
  // long or too short fails at its exact column.
  for (int column = 1; column <= 78; ++column) {
    const bool bar = std::find(c.bars.begin(), c.bars.end(), column) != c.bars.end();
    EXPECT_EQ(probe::AttrAt(column + 1, header), bar ? kLowAttr : kNormalAttr)
        << "header column " << column;
    EXPECT_EQ(probe::AttrAt(column + 1, rule), kLowAttr) << "rule column " << column;
  }
  // Every slot row has its bars in the same columns, in the low colour, and
  // everything else in the high colour.
  for (int slot = 1; slot <= 3; ++slot) {
    const int row = DataRow(slot + 2);
    for (int column = 1; column <= 78; ++column) {
      const bool bar = std::find(c.bars.begin(), c.bars.end(), column) != c.bars.end();
      EXPECT_EQ(probe::AttrAt(column + 1, row), bar ? kLowAttr : kHighAttr)
          << "slot " << slot << " column " << column;
      if (bar) {
        EXPECT_EQ(probe::RowText(row, column + 1, column + 1), "│");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DataWindowLayoutTest,
    testing::Values(
        LayoutCase{true, "   Имя  │    Тип   │    Адрес    │   Знач. Шест. Двоич.",
                   "────────┼──────────┼─────────────┼────────────────────────────"
                   "────────────────",
                   {9, 20, 34}},
        LayoutCase{false, "   Имя  │    Тип   │   Знач.",
                   "────────┼──────────┼───────────────────────────────────────────"
                   "───────────────",
                   {9, 20}}),
    [](const auto& info) { return info.param.hexBin ? "Long" : "Short"; });

TEST_F(DataWindowTest, AddressColumnShowsByteDistancesFromTheFirstRow) {
  SetShowHexBin(true);
  // The values cover a negative number, a small one and one that needs both bytes: -1 is $FFFF in
  // two's complement, and 300 = 256 + 44 is $012C.
  ints = {-1, 2, 300};
  DeclareIntegers();
  OpenDataWindow(3);
  DrawDataWindow();

  const char* rows[] = {
      " X      │ Integer  │  DSEG:$0000 │      -1 $FFFF 11111111 11111111",
      " Y      │ Integer  │  DSEG:$0002 │       2 $0002 00000000 00000010",
      " Z      │ Integer  │  DSEG:$0004 │     300 $012C 00000001 00101100",
  };
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_EQ(probe::RowText(DataRow(slot + 2), 2, 79),
              cp866::ToUtf8(PadRight(Cp(rows[slot - 1]), 78)));
}

TEST_F(DataWindowTest, VariablesBelowTheFirstRowAreOnTheStack) {
  SetShowHexBin(true);
  StackVars vars{};
  // X is declared first although A and B come before it in memory. Addresses count from the
  // variable of slot 1, so those of A and B become negative distances.
  DeclareVar(1, kVarInteger, "X", &vars.X);
  DeclareVar(2, kVarInteger, "Y", &vars.Y);
  DeclareVar(3, kVarInteger, "A", &vars.A);
  DeclareVar(4, kVarInteger, "B", &vars.B);
  OpenDataWindow(4);
  DrawDataWindow();

  // Negative distances are shown as 16-bit offsets in the stack segment: A at -4 gives 65536 - 4 =
  // $FFFC and B at -2 gives $FFFE. Each text has 11 characters; with a blank on either side it
  // fills the 13 columns 22 to 34.
  const char* addresses[] = {" DSEG:$0000", " DSEG:$0002", " SSEG:$FFFC", " SSEG:$FFFE"};
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(probe::RowText(DataRow(slot + 2), 22, 34),
              std::string(" ") + addresses[slot - 1] + " ");
}

TEST_F(DataWindowTest, AddressesFarFromTheVariablesAreHeapSegmentAndOffset) {
  IntegerVars vars{};
  DeclareVar(1, kVarInteger, "X", &vars.X);
  const auto base = reinterpret_cast<std::uintptr_t>(&vars.X);
  // 0x10000 is the first distance that no longer fits a 16-bit offset. The pointers made from
  // these distances are only formatted, never read through, so nothing has to exist there.
  for (std::uintptr_t distance : {std::uintptr_t{0x10000}, std::uintptr_t{0x123457}}) {
    const auto* far = reinterpret_cast<const void*>(base + distance);
    const std::string text = FormatAddress(far);
    // The form is $SSSS:$OOOO. The segment depends on where the test's variable happens to lie and
    // is therefore not compared. Three leading zeros in the offset mean that it is below 16, with
    // the rest of the address carried by the segment.
    ASSERT_EQ(text.size(), 11u) << text;
    EXPECT_EQ(text[0], '$');
    EXPECT_EQ(text.substr(5, 2), ":$");
    EXPECT_EQ(text.substr(7, 3), "000") << "the offset is normalised: " << text;
    EXPECT_NE(text.substr(0, 5), " DSEG");
    EXPECT_NE(text.substr(0, 5), " SSEG");
  }
  EXPECT_EQ(FormatFarAddress(MakeFarAddress(0x2A51, 0x000C)), "$2A51:$000C");
  // Z was never declared: its distance of 4 bytes from the variable of slot 1 is enough to give it
  // a data segment address.
  EXPECT_EQ(FormatAddress(&vars.Z), " DSEG:$0004");
}

TEST_F(DataWindowTest, NamesAndTypeNamesAreCutToTheirCells) {
  std::uint8_t v[2] = {1, 2};
  SetEnumType(7, "Длинноеимя1"_cp);  // 11 letters: the type keeps 10
  DeclareVar(1, kVarEnum, "Abcdefgh", &v[0]);
  // Names are cut when they are declared, to 6 characters. The type name is cut twice: to 10
  // characters when it is stored, and to 9 when it is drawn, since a blank takes the first of the
  // cell's 10 columns.
  EXPECT_EQ(VarTable.slots[0].name, "Abcdef");
  EXPECT_EQ(VarTable.lessonType.name, Cp("Длинноеимя"));
  OpenDataWindow(1);
  DrawDataWindow();
  // Columns 10..19 of the row hold a blank and what fits of the type name.
  EXPECT_EQ(probe::RowText(DataRow(3), 2, 22), " Abcdef │ Длинноеим│ ");
}

// --- value texts ------------------------------------------------------------

struct ValueCase {
  // Also the name of the generated test, so it must be unique in the table and consist of letters
  // and digits only.
  const char* what;
  VarType type;
  // The start of the variable's memory; the test fills up shorter images with zeros.
  std::vector<std::uint8_t> bytes;
  bool hexBin;
  const char* typeCell;  // also the lesson's type name for codes 2 and 7
  // Given without its trailing padding, but blanks that belong to the format are written out.
  // Integer and Word numbers are right-aligned in 7 columns, Byte and enumeration numbers in 3.
  const char* value;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

class DataWindowValueTest : public DataWindowTest,
                            public testing::WithParamInterface<ValueCase> {};

TEST_P(DataWindowValueTest, ValueTextOfTheRow) {
  const ValueCase& c = GetParam();
  SetShowHexBin(c.hexBin);
  SetEnumType(c.type == kVarEnum ? 7 : 0, Cp(c.typeCell));
  // Value names are numbered from 1 while the ordinals start at 0: value 2 shows name 3, "Wed".
  // Ordinal 7 is the first without a name and shows "(Неизв.)".
  const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (int k = 1; k <= 7; ++k) SetEnumValueName(k, days[k - 1]);

  // The slot keeps a pointer into this buffer, so it is resized before data() is taken; a later
  // resize could move it.
  std::vector<std::uint8_t> memory = c.bytes;
  if (c.type == kVarString) {
    // A string[10] and nothing after it: the row must not read beyond.
    memory.resize(11);
    // The declared maximum of 10 limits what is shown. With a length byte of 255 the row still
    // stops after the tenth character, "j".
    DeclareStringVar(1, "V", memory.data(), 10);
  } else {
    memory.resize(32);
    DeclareVar(1, c.type, "V", memory.data());
  }
  OpenDataWindow(1);
  DrawDataWindow();

  const int row = DataRow(3);
  EXPECT_EQ(probe::RowText(row, 12, 20), cp866::ToUtf8(PadRight(Cp(c.typeCell), 9)));
  EXPECT_EQ(FieldText(row, c.hexBin), Padded(c.value, c.hexBin));
  const Field f = ValueField(c.hexBin);
  EXPECT_EQ(probe::CharAt(f.firstColumn - 1, row), ' ');
  // Starts at the field's leading blank, so the high colour has to cover that blank and the
  // padding up to the frame as well as the text.
  EXPECT_TRUE(probe::RunHasAttr(row, f.firstColumn - 1, 79, kHighAttr));
}

// In the set rows, bit 0 of the first byte stands for no letter, 'A' is bit 1 and 'Z' is bit 26.
// $AE has bits 1, 2, 3, 5 and 7 set, that is A, B, C, E and G, and bit 0 of the next byte is bit
// 8, H: the text is [A..C,E,G,H]. Three neighbours in a row become a range, while two stay a list,
// as in [A,B,Z]. The bits 0 and 27 to 31 are ignored, so a set with only these shows as empty.
INSTANTIATE_TEST_SUITE_P(
    Values, DataWindowValueTest,
    testing::Values(
        ValueCase{"IntegerMinusOneLong", kVarInteger, Bytes<std::int16_t>(-1), true,
                  "Integer", "     -1 $FFFF 11111111 11111111"},
        ValueCase{"IntegerMinusOneShort", kVarInteger, Bytes<std::int16_t>(-1), false,
                  "Integer", "     -1"},
        ValueCase{"IntegerLowest", kVarInteger, Bytes<std::int16_t>(-32768), true,
                  "Integer", " -32768 $8000 10000000 00000000"},
        ValueCase{"Byte65Long", kVarByte, {65}, true, "Byte",
                  " 65 'A' $0041 00000000 01000001"},
        ValueCase{"Byte65Short", kVarByte, {65}, false, "Byte", " 65"},
        ValueCase{"Byte255Short", kVarByte, {255}, false, "Byte", "255"},
        ValueCase{"CharALong", kVarChar, {'A'}, true, "Char",
                  "'A'  65 $0041 00000000 01000001"},
        ValueCase{"CharAShort", kVarChar, {'A'}, false, "Char", "'A'"},
        ValueCase{"CharBlankShort", kVarChar, {' '}, false, "Char", "' '"},
        ValueCase{"WordLong", kVarWord, Bytes<std::uint16_t>(65535), true, "Word",
                  "  65535 $FFFF 11111111 11111111"},
        ValueCase{"WordShort", kVarWord, Bytes<std::uint16_t>(256), false, "Word",
                  "    256"},
        ValueCase{"EnumNamed", kVarEnum, {2}, true, "Day", "  2 Wed       "},
        ValueCase{"EnumLastNamed", kVarEnum, {6}, false, "Day", "  6 Sun       "},
        ValueCase{"EnumPastTheNames", kVarEnum, {7}, false, "Day", "  7 (Неизв.)  "},
        ValueCase{"EnumGarbage", kVarEnum, {200}, true, "Day", "200 (Неизв.)  "},
        ValueCase{"Real", kVarReal, RealBytes(3.5), true, "Real", "3.50000000"},
        ValueCase{"RealNegative", kVarReal, RealBytes(-1234.5678), false, "Real",
                  "-1234.56780000"},
        ValueCase{"RealZero", kVarReal, RealBytes(0), false, "Real", "0.00000000"},
        ValueCase{"String", kVarString, {3, 'a', 'b', 'c', 'x'}, true, "String",
                  "'abc'"},
        ValueCase{"StringEmpty", kVarString, {0, 'x'}, false, "String", "''"},
        ValueCase{"StringLengthAboveItsVariable", kVarString,
                  {255, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}, true, "String",
                  "'abcdefghij'"},
        ValueCase{"SetEmpty", kVarSet, {0, 0, 0, 0}, true, "Letters", "[]"},
        ValueCase{"SetFull", kVarSet, {0xFE, 0xFF, 0xFF, 0x07}, false, "Letters",
                  "[A..Z]"},
        ValueCase{"SetRuns", kVarSet, {0xAE, 0x01, 0, 0}, true, "Letters",
                  "[A..C,E,G,H]"},
        ValueCase{"SetPairAndLast", kVarSet, {0x06, 0, 0, 0x04}, false, "Letters",
                  "[A,B,Z]"},
        ValueCase{"SetHiddenBitsIgnored", kVarSet, {0x01, 0, 0, 0xF8}, true, "Letters",
                  "[]"},
        ValueCase{"PointerNil", kVarPointer, {0, 0, 0, 0}, true, "^Integer",
                  "    nil       "},
        ValueCase{"PointerHeap", kVarPointer, Bytes(MakeFarAddress(0x2A51, 0x000C)),
                  false, "^Integer", "  $2A51:$000C       "},
        ValueCase{"TextOutput", kVarText, FileBytes(kFileOutput, true, true), true,
                  "Text", "Open(O)"},
        ValueCase{"TextClosed", kVarText, FileBytes(kFileClosed, true, true), false,
                  "Text", "Закрыт"},
        ValueCase{"TextInputAtEnd", kVarText, FileBytes(kFileInput, true, true), true,
                  "Text", "Open(I) EOLN EOF"},
        ValueCase{"TextInputMidLine", kVarText, FileBytes(kFileInput, false, false),
                  false, "Text", "Open(I)"},
        ValueCase{"FileOpen", kVarFile, FileBytes(kFileInOut, false, false, 3, 12),
                  true, "File", "Open(IO) Поз: 3 Разм: 12"},
        ValueCase{"FileAtEnd", kVarFile, FileBytes(kFileInOut, false, true, 12, 12),
                  false, "File", "Open(IO) Поз: 12 Разм: 12 EOF"},
        ValueCase{"FileClosed", kVarFile, FileBytes(kFileClosed, false, false), true,
                  "File", "Закрыт"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DataWindowTest, PointerToADeclaredTargetNamesItInBothLayouts) {
  PointerVars vars{};
  DeclareVar(1, kVarInteger, "X", &vars.X);
  DeclareVar(2, kVarInteger, "Y", &vars.Y);
  DeclareVar(3, kVarPointer, "P", &vars.P);
  // The arguments are the pointer's slot, the number of the target within that slot, the name to
  // show and the address that has to match.
  DeclarePointerTarget(3, 1, "X", &vars.X);
  DeclarePointerTarget(3, 2, "Y", &vars.Y);
  OpenDataWindow(3);

  struct Case {
    const void* target;
    bool hexBin;
    const char* value;
  };
  // For a declared target the long layout gives address and name, the short one the name alone.
  // The member cell has no name to show, so its address appears even in the short layout.
  const Case cases[] = {
      {&vars.Y, true, "   DSEG:$0002 Y       "},
      {&vars.Y, false, " Y       "},
      {&vars.X, false, " X       "},
      // Not a declared target: the address in both layouts.
      {&vars.cell, true, "   DSEG:$0008       "},
      {&vars.cell, false, "   DSEG:$0008       "},
  };
  for (const Case& c : cases) {
    SetShowHexBin(c.hexBin);
    vars.P = FarAddressOf(c.target);
    // The layout changes between cases while the window stays open, and the bars move with it.
    // Clearing first keeps remains of the previous layout out of the compared field.
    ClearWindow();
    DrawDataWindow();
    EXPECT_EQ(FieldText(DataRow(5), c.hexBin), Padded(c.value, c.hexBin)) << c.value;
  }
}

TEST_F(DataWindowTest, RowCanShowTheAddressItsPointerHolds) {
  SetShowHexBin(true);
  PointerVars vars{};
  vars.cell = 5;
  DeclareVar(1, kVarInteger, "X", &vars.X);
  DeclareVar(2, kVarInteger, "P^", &vars.cell);
  // Replaces only what the address column shows; the value 5 is still read from vars.cell. It has
  // to follow DeclareVar, because declaring the slot again drops the replacement.
  SetShownAddress(2, MakeFarAddress(0x3F01, 0x7FFE));
  OpenDataWindow(2);
  DrawDataWindow();
  EXPECT_EQ(probe::RowText(DataRow(4), 2, 49),
            " P^     │ Integer  │ $3F01:$7FFE │       5 $0005");

  // Declared again, the row shows its variable's own address.
  DeclareVar(2, kVarInteger, "P^", &vars.cell);
  DrawDataWindow();
  EXPECT_EQ(probe::RowText(DataRow(4), 22, 34), "  DSEG:$0008 ");
}

// --- ShowVar, the blink and the rows shown ----------------------------------

struct BlinkCase {
  bool hexBin;
  // The blinking field begins at the blank before the value, one column to the left of the text,
  // and runs to the frame.
  int firstCell, lastCell;  // screen columns of the blinking field
  const char* oldText;
  const char* newText;
};
void PrintTo(const BlinkCase& c, std::ostream* os) { *os << (c.hexBin ? "long" : "short"); }

class DataWindowBlinkTest : public DataWindowTest,
                            public testing::WithParamInterface<BlinkCase> {};

TEST_P(DataWindowBlinkTest, ShowVarBlinksTheOldValueFiveTimesThenShowsTheNew) {
  const BlinkCase& c = GetParam();
  SetShowHexBin(c.hexBin);
  ints = {1, 2, 3};
  DeclareIntegers();
  OpenDataWindow(3);
  DrawDataWindow();
  EXPECT_EQ(host.Now(), 0u) << "drawing the whole window does not blink";

  const int row = DataRow(5);
  struct Phase {
    unsigned ms;
    bool inverse, high;
    std::string text;
  };
  std::vector<Phase> phases;
  // The hook runs at each delay of the host, so it records the screen as it stands during each
  // blink phase without any real waiting.
  host.onDelay = [&](unsigned ms) {
    phases.push_back({ms, probe::RunHasAttr(row, c.firstCell, c.lastCell, kInverseAttr),
                      probe::RunHasAttr(row, c.firstCell, c.lastCell, kHighAttr),
                      FieldText(row, c.hexBin)});
  };
  // The variable already holds the new value when ShowVar starts. The phases must nevertheless
  // show the old text; the new one appears only after the last delay.
  ints.Z = -300;
  ShowVar(3);
  // The hook refers to locals of this test and must not stay behind in the host.
  host.onDelay = nullptr;

  // Five blinks of two phases each, inverse first and then high: 10 delays of 100 ms make the 1000
  // ms expected on the host's clock.
  ASSERT_EQ(phases.size(), 10u);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(phases[i].ms, 100u);
    EXPECT_EQ(phases[i].inverse, i % 2 == 0) << "phase " << i;
    EXPECT_EQ(phases[i].high, i % 2 == 1) << "phase " << i;
    EXPECT_EQ(phases[i].text, Padded(c.oldText, c.hexBin)) << "phase " << i;
  }
  EXPECT_EQ(host.Now(), 1000u);
  EXPECT_EQ(FieldText(row, c.hexBin), Padded(c.newText, c.hexBin));
  EXPECT_TRUE(probe::RunHasAttr(row, c.firstCell, c.lastCell, kHighAttr));
  EXPECT_EQ(probe::AttrAt(c.firstCell - 1, row), kLowAttr) << "the bar does not blink";

  // A whole row drawn again does not blink.
  DrawVarRow(3);
  EXPECT_EQ(host.Now(), 1000u);
  EXPECT_FALSE(VarTable.redrawing);
}

// In the new text, -300 is 65536 - 300 = 65236, which is $FED4.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DataWindowBlinkTest,
    testing::Values(BlinkCase{true, 36, 79, "      3 $0003 00000000 00000011",
                              "   -300 $FED4 11111110 11010100"},
                    BlinkCase{false, 22, 79, "      3", "   -300"}),
    [](const auto& info) { return info.param.hexBin ? "Long" : "Short"; });

TEST_F(DataWindowTest, RowsAfterAGapAreNotShown) {
  std::int16_t vars[4] = {11, 22, 33, 44};
  DeclareVar(1, kVarInteger, "A", &vars[0]);
  DeclareVar(2, kVarInteger, "B", &vars[1]);
  DeclareVar(4, kVarInteger, "D", &vars[3]);
  // Counting stops at the first undeclared slot. Slot 3 is missing, so slot 4 does not count
  // although it is declared.
  EXPECT_EQ(CountVars(), 2);
  OpenDataWindow(CountVars());
  DrawDataWindow();
  EXPECT_EQ(probe::RowText(DataRow(3), 2, 9), " A      ");
  EXPECT_EQ(probe::RowText(DataRow(4), 2, 9), " B      ");
  EXPECT_EQ(DataRow(4), 23) << "the last row of the window";

  // The row of slot 4 lies outside the window: showing it touches nothing.
  const auto before = console::Console.cells;
  ShowVar(4);
  DrawVarRow(4);
  EXPECT_EQ(console::Console.cells, before);
  EXPECT_EQ(host.Now(), 0u);
}

TEST_F(DataWindowTest, ClearVarSlotsEmptiesTheRowsButKeepsTheLessonType) {
  SetEnumType(7, "Day");
  SetEnumValueName(1, "Mon");
  DeclareIntegers();
  DeclarePointerTarget(3, 1, "X", &ints.X);
  ClearVarSlots();
  EXPECT_EQ(CountVars(), 0);
  // The functions number slots and targets from 1, the arrays from 0: this is target 1 of slot 3,
  // declared above.
  EXPECT_TRUE(VarTable.slots[2].targets[0].name.empty());
  EXPECT_EQ(VarTable.lessonType.name, "Day");
  EXPECT_EQ(VarTable.lessonType.valueNames[0], "Mon");
}

// --- a failed file statement -------------------------------------------------

TEST_F(DataWindowTest, FailedFileStatementIsReportedAndNoRowIsRedrawn) {
  SetShowHexBin(true);
  FileVars vars{};
  vars.I = 7;
  DeclareVar(1, kVarText, "F", &vars.F);
  DeclareVar(2, kVarInteger, "I", &vars.I);
  OpenDataWindow(2);
  DrawDataWindow();
  const auto before = console::Console.cells;

  // Both variables change before the failure is shown, so a row redrawn by mistake would differ
  // from the saved screen.
  vars.F.mode = kFileInput;
  vars.I = 8;
  VarTable.LessonIOResult = 2;
  std::string shown;
  // The script is filled before ShowVar, which does not return until the error box is closed. The
  // check is queued ahead of Esc and therefore reads the message while the box is still open.
  host.AddCheck([&] {
    const WindowDesc& box = Window(kErrorWindow);
    shown = probe::RowText(box.y1 + 1, box.x1 + 1, box.x2 - 1);
  });
  host.AddChar(kKeyEsc);
  ShowVar(1);
  EXPECT_EQ(TrimLeft(TrimRight(Cp(shown))), Cp("Ош.Вв/Выв 2: Файл не найден."));
  EXPECT_TRUE(host.ScriptDone());

  // Neither the file row nor any other row changes while the error stands;
  // only a file row opens the error box (no key is waiting for another one).
  ShowVar(2);
  // Equality with the screen saved before the error also proves that closing the box put back what
  // it had covered.
  EXPECT_EQ(console::Console.cells, before);
  EXPECT_EQ(host.Now(), 100u) << "only the beep of the error box took time";

  // ShowVar leaves the result code as it is, so the test resets it. After that both rows catch up
  // with the values set earlier.
  VarTable.LessonIOResult = 0;
  ShowVar(1);
  ShowVar(2);
  EXPECT_EQ(FieldText(DataRow(3), true), Padded("Open(I)", true));
  EXPECT_EQ(FieldText(DataRow(4), true), Padded("      8 $0008 00000000 00001000", true));
}

}  // namespace
