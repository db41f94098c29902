// The shared text and number routines, the file-error texts, the number
// text readers, the random values and the start-up of the utilities.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "runtime/cp866.h"
#include "runtime/programend.h"
#include "runtime/random.h"
#include "runtime/real48.h"
#include "screen/textutil.h"
#include "support/clean_start.h"

namespace {

TEST(TextUtilDigits, HexByteAndBinaryForms) {
  const struct {
    std::uint16_t value;
    const char *hexWord, *hexByte, *bin;
  } cases[] = {
      {0, "0000", "00", "00000000 00000000"},
      {65535, "FFFF", "FF", "11111111 11111111"},
      {1000, "03E8", "E8", "00000011 11101000"},
      {256, "0100", "00", "00000001 00000000"},
      {0xABCD, "ABCD", "CD", "10101011 11001101"},
      {0x8001, "8001", "01", "10000000 00000001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexWord(c.value), c.hexWord) << c.value;
    EXPECT_EQ(HexByte(c.value), c.hexByte) << c.value;
    EXPECT_EQ(BinWord(c.value), c.bin) << c.value;
  }
}

TEST(TextUtilDigits, DecimalFormsAreRightAlignedAndNeverCut) {
  EXPECT_EQ(IntToStr(-5, 4), "  -5");
  EXPECT_EQ(IntToStr(12345, 2), "12345");
  EXPECT_EQ(IntToStr(-32768, 0), "-32768");
  EXPECT_EQ(IntToStr(0, -3), "0");
  EXPECT_EQ(WordToStr(65535, 7), "  65535");
  EXPECT_EQ(WordToStr(0, 1), "0");
  EXPECT_EQ(LongToStr(INT32_MIN, 12), " -2147483648");
  EXPECT_EQ(LongToStr(100000, 3), "100000");
  EXPECT_EQ(IntToStr(1, 300).size(), 255u);  // a text holds 255 characters
}

TEST(TextUtilDigits, RealToStrIsTheFixedPointForm) {
  EXPECT_EQ(RealToStr(Real::FromDouble(3.14159), 6, 2), "  3.14");
  EXPECT_EQ(RealToStr(Real::FromDouble(3.14159), 1, 0), "3");
  EXPECT_EQ(RealToStr(Real::FromDouble(-2.71), 6, 1), "  -2.7");
  EXPECT_EQ(RealToStr(Real::FromLong(0), 4, 1), " 0.0");
}

TEST(TextUtilDigits, MaxWordAndBoolToStr) {
  EXPECT_EQ(MaxWord(65535, 1), 65535);
  EXPECT_EQ(MaxWord(3, 40000), 40000);
  EXPECT_EQ(BoolToStr(1), "TRUE ");
  EXPECT_EQ(BoolToStr(0), "FALSE");
  EXPECT_EQ(BoolToStr(2), "FALSE");
}

TEST(TextUtilTexts, PaddingCuttingAndCentring) {
  EXPECT_EQ(Center("ab", 7), "  ab   ");
  EXPECT_EQ(Center("abc", 4), "abc ");
  EXPECT_EQ(Center("", 3), "   ");
  EXPECT_EQ(Center("abc", 3), "abc");
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("ab", 0), "");
  EXPECT_EQ(PadRight("", 100), std::string(100, ' '));
  EXPECT_EQ(Truncate("abcdef", 3), "abc");
  EXPECT_EQ(Truncate("ab", 5), "ab");
  EXPECT_EQ(Truncate("ab", 0), "");
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(80), std::string(80, ' '));
  EXPECT_EQ(Spaces(81), std::string(80, ' '));
  EXPECT_EQ(Spaces(-1), "");
}

TEST(TextUtilTexts, TrimmingRemovesBlanksOnly) {
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(TrimRight(""), "");
  EXPECT_EQ(TrimLeft("\tx"), "\tx");
}

TEST(TextUtilTexts, UpperCaseTouchesLatinLettersOnly) {
  EXPECT_EQ(UpperCase("abz AZ 09 {}`"), "ABZ AZ 09 {}`");
  EXPECT_EQ(UpperCase("ёя"_cp), "ёя"_cp);
  EXPECT_EQ(UpperCase("begin Конец"_cp), "BEGIN Конец"_cp);
}

TEST(TextUtilTexts, IOErrorTextForEveryCode) {
  const std::vector<std::pair<int, std::string>> cases = {
      {2, "Файл не найден."_cp},
      {3, "Путь не найден."_cp},
      {4, "Много открыт. файлов"_cp},
      {5, "Доступ отвергнут.  "_cp},
      {6, "Непр. обр-ка файла. "_cp},
      {12, "Неверный доступ к файлу. "_cp},
      {15, "Неверный номер диска."_cp},
      {100, "Диск: ош. чтения"_cp},
      {101, "Диск: ош. записи."_cp},
      {102, "Файл не определён."_cp},
      {103, "Файл не открыт"_cp},
      {104, "Файл не открыт для ввода"_cp},
      {105, "Файл не открыт для вывода"_cp},
      {106, "Неверный формат чисел. "_cp},
      {13, "Неизв. ошибка."_cp},
      {0, "Неизв. ошибка."_cp},
      {-1, "Неизв. ошибка."_cp},
  };
  for (const auto& [code, text] : cases)
    EXPECT_EQ(IOErrorText(code), text) << "code " << code;
}

// --- number text -----------------------------------------------------------

// Values are compared exactly: the readers of Integer and Word compare them
// with the bounds of their types.
struct ParseCase {
  const char* text;
  double value;       // checked when the error position is 0
  int errorPosition;
};

TEST(TextUtilParse, NumbersBeyondTheLargestRealAreRefusedAtTheLastCharacter) {
  Real value;
  int errorPosition = 0;
  const std::string hex = "$" + std::string(40, 'F');
  ParseHex(hex, value, errorPosition);
  EXPECT_EQ(errorPosition, 41);
  EXPECT_TRUE(value.IsZero());
  const std::string bin = std::string(130, '1') + "B";
  ParseBinary(bin, value, errorPosition);
  EXPECT_EQ(errorPosition, 131);
  EXPECT_TRUE(value.IsZero());
  ParseHex("$" + std::string(31, 'F'), value, errorPosition);  // about 2^124 fits
  EXPECT_EQ(errorPosition, 0);
}

TEST(TextUtilParse, BinaryTextWithSuffixB) {
  const ParseCase cases[] = {
      {"101B", 5, 0},  {"1b", 1, 0},    {"0B", 0, 0},   {"B", 0, 0},  {"", 0, 0},
      {"121B", 0, 2},  {"101", 0, 3},   {"1x0B", 0, 2}, {"10b1", 0, 3},
      {"1111111111111111B", 65535, 0},  {"10000000000000000B", 65536, 0},
      {"1000000000000000B", 32768, 0},  {"0111111111111111B", 32767, 0},
  };
  for (const ParseCase& c : cases) {
    Real value = Real::FromLong(99);
    int errorPosition = -1;
    ParseBinary(c.text, value, errorPosition);
    EXPECT_EQ(errorPosition, c.errorPosition) << c.text;
    if (c.errorPosition == 0) {
      EXPECT_EQ(value.ToDouble(), c.value) << c.text;
    }
  }
}

TEST(TextUtilParse, HexadecimalTextWithPrefixDollar) {
  const ParseCase cases[] = {
      {"$1F", 31, 0},      {"$ff", 255, 0},     {"$", 0, 0},         {"", 0, 0},
      {"$1G", 0, 3},       {"1F", 0, 1},        {"$-1", 0, 2},       {"F$", 0, 1},
      {"$FFFF", 65535, 0}, {"$7FFF", 32767, 0}, {"$8000", 32768, 0}, {"$0aBc", 2748, 0},
      {"$10000", 65536, 0},
  };
  for (const ParseCase& c : cases) {
    Real value = Real::FromLong(99);
    int errorPosition = -1;
    ParseHex(c.text, value, errorPosition);
    EXPECT_EQ(errorPosition, c.errorPosition) << c.text;
    if (c.errorPosition == 0) {
      EXPECT_EQ(value.ToDouble(), c.value) << c.text;
    }
  }
}

// --- random values -----------------------------------------------------------

class TextUtilRandom : public testing::Test {
 protected:
  void SetUp() override {
    ResetRandomState();
    Randomize(12345);
  }
};

TEST_F(TextUtilRandom, RandomInRangeStaysInsideAndReachesBothEnds) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomInRange(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(RandomInRange(5, 5), 5);
  EXPECT_EQ(RandomInRange(5, 4), 5);  // an empty range gives its start
  // The widest range: no overflow, values spread over the whole of it.
  bool below = false, above = false;
  for (int i = 0; i < 100; ++i) {
    const int v = RandomInRange(INT_MIN, INT_MAX);
    below |= v < INT_MIN / 2;
    above |= v > INT_MAX / 2;
    const int w = RandomInRange(0, 10);
    ASSERT_TRUE(w >= 0 && w <= 10);
  }
  EXPECT_TRUE(below && above);
}

TEST_F(TextUtilRandom, RandomRealLiesInTheHalfOpenRange) {
  const Real a = Real::FromDouble(-1e18), b = Real::FromDouble(1e18);
  bool negative = false, positive = false;
  for (int i = 0; i < 500; ++i) {
    const double v = RandomReal(a, b).ToDouble();
    ASSERT_GE(v, -1e18);
    ASSERT_LT(v, 1e18);
    (v < 0 ? negative : positive) = true;
  }
  EXPECT_TRUE(negative && positive);
  for (int i = 0; i < 1000; ++i) {
    const double r = RandomFraction();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ASSERT_EQ(Real::FromDouble(r).ToDouble(), r);  // held exactly by a Real
  }
}

TEST_F(TextUtilRandom, FillGarbageFillsExactlyTheArea) {
  std::uint8_t area[66];
  std::fill(std::begin(area), std::end(area), 0xAA);
  FillGarbage(area + 1, 0);
  EXPECT_TRUE(std::all_of(std::begin(area), std::end(area), [](auto b) { return b == 0xAA; }));
  FillGarbage(area + 1, 64);
  EXPECT_EQ(area[0], 0xAA);
  EXPECT_EQ(area[65], 0xAA);
  EXPECT_GT(std::set<std::uint8_t>(area + 1, area + 65).size(), 20u);
}

// --- files, beep and start-up ----------------------------------------------

TEST(TextUtilFiles, FileExistsOnlyForFilesThatOpen) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("textutil_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "DATA.TXT").string();
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists((dir / "NONE.TXT").string()));
  EXPECT_FALSE(FileExists(dir.string()));  // a directory is no file
  EXPECT_FALSE(FileExists(""));
  std::filesystem::remove_all(dir);
}

class TextUtilConsole : public testing::Test {
 protected:
  void SetUp() override {
    StartClean(host);
  }
  void TearDown() override {
    console::Stop();
    ResetProgramEndState();
  }
  console::HeadlessHost host;
};

TEST_F(TextUtilConsole, BeepIsATenthOfASecondAt220HzAndABellWhereTonesAreNotHeard) {
  for (const bool heard : {false, true}) {
    SCOPED_TRACE(heard ? "tones heard" : "tones not heard");
    host.SetTonesHeard(heard);
    const std::uint64_t start = host.Now();
    const int bells = host.Bells();
    Beep();
    const std::vector<console::ToneEvent> last(host.Tones().end() - 2, host.Tones().end());
    EXPECT_EQ(last, (std::vector<console::ToneEvent>{{start, 220}, {start + 100, 0}}));
    EXPECT_EQ(host.Bells() - bells, heard ? 0 : 1);
  }
}

TEST_F(TextUtilConsole, StartUpSeedsFromTheClock) {
  host.SetTimeOfDay({9, 30, 15, 42});
  InitTextUtilities();
  const std::uint64_t first = RandomBits();
  host.SetTimeOfDay({9, 30, 15, 43});
  InitTextUtilities();
  EXPECT_NE(RandomBits(), first);
  host.SetTimeOfDay({9, 30, 15, 42});
  InitTextUtilities();
  EXPECT_EQ(RandomBits(), first);
}

TEST_F(TextUtilConsole, ExitStepWritesTheFatalMessageAsOneLine) {
  std::ostringstream out;
  ProgramEnd.standardOutput = &out;
  ProgramEnd.fatalMessage = "old";
  InitTextUtilities();
  EXPECT_EQ(ProgramEnd.fatalMessage, "");
  try {
    Fatal("Недостаточно памяти  RAM  экрану."_cp);
  } catch (const FatalStop&) {
  }
  RunExitSteps();
  EXPECT_EQ(out.str(), "Недостаточно памяти  RAM  экрану.\n");
}

TEST_F(TextUtilConsole, ExitStepWritesNothingWithoutAMessageOrAnOutput) {
  std::ostringstream out;
  ProgramEnd.standardOutput = &out;
  InitTextUtilities();
  RunExitSteps();
  EXPECT_EQ(out.str(), "");

  // Nowhere to write: the message goes nowhere else, neither into the
  // stream named before nor onto the process's own output.
  ProgramEnd.standardOutput = nullptr;
  InitTextUtilities();
  ProgramEnd.fatalMessage = "x";
  std::ostringstream console;
  std::streambuf* const cout = std::cout.rdbuf(console.rdbuf());
  RunExitSteps();
  std::cout.rdbuf(cout);
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(ProgramEnd.exitSteps.empty());
}

}  // namespace
