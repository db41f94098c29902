// The string routines and the Real text forms of the lessons' runtime
// against Free Pascal: one program calls each routine on the edge cases (the
// examples of the strings help among them) and writes one line per case;
// each line must be what the runtime gives, unless the table of known
// differences says why the course gives another.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pascal/fpc.h"
#include "runtime/cp866.h"
#include "runtime/pascalstring.h"
#include "runtime/real48.h"

namespace {

// The two sides of one comparison. The Pascal text is also the key by which a KnownDifference
// finds its case, so it identifies the case as well as producing its output.
struct RoutineCase {
  // Exactly one line, because output lines are paired with cases by position. The statements can
  // use only S, V, Code, L and R, which the test declares.
  std::string pascal;                 // statements that write one line
  // The builders below capture by value, so the function still holds its arguments after the
  // builder has returned.
  std::function<std::string()> lesson;  // the same line from the runtime
};

// The text must hold no apostrophe: none is doubled here, and one would end the Pascal literal
// early.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }
// The brackets make leading and trailing blanks count in the comparison, and an empty result shows
// as [] instead of a blank line.
std::string Bracketed(const std::string& s) { return "[" + s + "]"; }

RoutineCase PosCase(std::string sub, std::string s) {
  return {"Writeln(Pos(" + Quoted(sub) + ", " + Quoted(s) + "));",
          [=] { return std::to_string(Pos(sub, s)); }};
}
RoutineCase CopyCase(std::string s, int index, int count) {
  return {"Writeln('[', Copy(" + Quoted(s) + ", " + std::to_string(index) + ", " +
              std::to_string(count) + "), ']');",
          [=] { return Bracketed(Copy(s, index, count)); }};
}
// Pascal's Insert changes its variable in place, so S is assigned first and written afterwards,
// while the runtime's Insert returns the new string. Assigning S in each case also keeps cases
// independent of their order.
RoutineCase InsertCase(std::string source, std::string s, int index) {
  return {"S := " + Quoted(s) + "; Insert(" + Quoted(source) + ", S, " + std::to_string(index) +
              "); Writeln('[', S, ']');",
          [=] { return Bracketed(Insert(source, s, index)); }};
}
RoutineCase DeleteCase(std::string s, int index, int count) {
  return {"S := " + Quoted(s) + "; Delete(S, " + std::to_string(index) + ", " +
              std::to_string(count) + "); Writeln('[', S, ']');",
          [=] { return Bracketed(Delete(s, index, count)); }};
}
RoutineCase ConcatCase(std::string a, std::string b) {
  return {"Writeln('[', " + Quoted(a) + " + " + Quoted(b) + ", ']');",
          [=] { return Bracketed(Concat(a, b)); }};
}
// Value and error position share one line, so a refused text is also checked for the value it
// leaves behind.
RoutineCase ValCase(std::string s) {
  return {"Val(" + Quoted(s) + ", V, Code); Writeln(V, ' ', Code);", [=] {
            const ValResult r = Val(s);
            return std::to_string(r.value) + " " + std::to_string(r.code);
          }};
}
// The number passes through the LongInt L, so it must fit 32 signed bits, as the cast on the
// runtime side requires too.
RoutineCase StrCase(long value) {
  return {"L := " + std::to_string(value) + "; Str(L, S); Writeln('[', S, ']');",
          [=] { return Bracketed(Str(static_cast<std::int32_t>(value))); }};
}
// Values a 6-byte Real and a Double both hold exactly.
RoutineCase FixedCase(const char* literal, double value, int width, int decimals) {
  // The literal and the value must be the same number, one spelled for Pascal and one for C++.
  // With 1234.5, width 10 and 3 decimals, the text 1234.500 takes 8 places and gets two blanks in
  // front.
  return {std::string("R := ") + literal + "; Writeln('[', R:" + std::to_string(width) + ":" +
              std::to_string(decimals) + ", ']');",
          [=] { return Bracketed(RealToFixed(Real::FromDouble(value), width, decimals)); }};
}
// A width without decimals selects the exponent form, where the width decides how many digits
// remain.
RoutineCase FloatCase(const char* literal, double value, int width) {
  return {std::string("R := ") + literal + "; Writeln('[', R:" + std::to_string(width) + ", ']');",
          [=] { return Bracketed(RealToFloat(Real::FromDouble(value), width)); }};
}

// The order here is the order of the output lines. The indexes fall below 1, on the last character
// and past the end; a count of 32767 takes Index + Count beyond 16 bits, as 2 + 32767 = 32769
// does.
std::vector<RoutineCase> Cases() {
  return {
      PosCase("AB", "XXABYY"), PosCase("XXABYY", "AB"), PosCase("", "XXABYY"), PosCase("", ""),
      PosCase("ab", "AB"), PosCase("Y", "XXABYY"), PosCase("XXABYY", "XXABYY"),
      CopyCase("ABCDE", 0, 2), CopyCase("ABCDE", 4, 10), CopyCase("ABCDE", 6, 2),
      CopyCase("ABCDE", 5, 1), CopyCase("ABCDE", 1, -1), CopyCase("ABCDE", -5, 3),
      CopyCase("ABCDE", 2, 32767), CopyCase("ABCDE", 3, 0), CopyCase("", 1, 1),
      InsertCase("xy", "ABCDE", 3), InsertCase("xy", "ABCDE", 0), InsertCase("xy", "ABCDE", 9),
      InsertCase("xy", "ABCDE", 6), InsertCase("xy", "ABCDE", 1), InsertCase("xy", "ABCDE", -3),
      InsertCase("", "ABC", 2), InsertCase("xy", "", 1),
      DeleteCase("ABCDE", 2, 2), DeleteCase("ABCDE", 0, 2), DeleteCase("ABCDE", 6, 1),
      DeleteCase("ABCDE", 3, 0), DeleteCase("ABCDE", 3, 32767), DeleteCase("ABCDE", -1, 3),
      DeleteCase("ABCDE", 1, 5), DeleteCase("ABCDE", 5, -1), DeleteCase("ABCDE", 5, 1),
      ConcatCase("Пас"_cp, "каль"_cp), ConcatCase("", ""),
      ValCase(" 12"), ValCase("12a"), ValCase("$FF"), ValCase(""), ValCase("99999"),
      ValCase("-32768"), ValCase("32767"), ValCase("32768"), ValCase("+5"), ValCase("-$10"),
      ValCase(" "), ValCase("1 "), ValCase("$FFFF"), ValCase("$10000"), ValCase("-"),
      ValCase("2147483647"), ValCase("2147483648"), ValCase("1.5"),
      StrCase(0), StrCase(-32768), StrCase(32767), StrCase(2147483647), StrCase(-2147483647),
      FixedCase("0.5", 0.5, 0, 2), FixedCase("-2.25", -2.25, 0, 1), FixedCase("1234.5", 1234.5, 10, 3),
      FixedCase("1", 1.0, 0, 0), FixedCase("1E10", 1e10, 0, 0), FixedCase("-7", -7.0, 6, 0),
      FixedCase("0.375", 0.375, 0, 3), FixedCase("0.125", 0.125, 0, 2), FixedCase("2.5", 2.5, 0, 0),
      FixedCase("-0.001953125", -0.001953125, 0, 2),
      FloatCase("1", 1.0, 17), FloatCase("-0.5", -0.5, 17), FloatCase("1E18", 1e18, 17),
      FloatCase("1", 1.0, 10),
  };
}

// A difference the course makes on purpose: the case (its Pascal text), the
// line of the runtime, the line of Free Pascal, and why.
struct KnownDifference {
  // The key must equal the case's text character for character; the other two are whole output
  // lines, brackets included.
  std::string pascal, lesson, program;
  const char* reason;
};

// The table is built once and the same one returned on each call, so an index into it stays valid
// for the test's seen flags.
const std::vector<KnownDifference>& KnownDifferences() {
  static const char* const kEmptySub =
      "the course's Pos finds an empty substring at position 1, as the strings help shows "
      "(Pos('', 'XXABYY') = 1); Free Pascal gives 0";
  // Index -1 with Count 3 covers positions -1, 0 and 1; only 1 exists, so ABCDE becomes BCDE.
  static const char* const kDeleteBelowOne =
      "the course's Delete removes those of the positions Index .. Index + Count - 1 that exist, "
      "so Index 0 with Count 2 removes the first character, as the strings help shows; Free "
      "Pascal removes nothing when Index is below 1";
  // The extra exponent digit costs a decimal at equal width: in 10 positions the runtime has room
  // for 1.000E+00, Free Pascal for 1.00E+000.
  static const char* const kRealText =
      "the 6-byte Real is written with 11 significant digits and a two-digit exponent "
      "(' 1.0000000000E+00' in 17 positions, as the text file help shows); Free Pascal's Real is "
      "the 8-byte Double, written with a three-digit exponent";
  // Keys come from the same builders as the cases, so a change in the generated text reaches both.
  // For 2147483648, Code 10 is the tenth digit, and the low 16 bits of 2 to the power 31 are 0.
  static const std::vector<KnownDifference> differences = {
      {PosCase("", "XXABYY").pascal, "1", "0", kEmptySub},
      {PosCase("", "").pascal, "1", "0", kEmptySub},
      {DeleteCase("ABCDE", 0, 2).pascal, "[BCDE]", "[ABCDE]", kDeleteBelowOne},
      {DeleteCase("ABCDE", -1, 3).pascal, "[BCDE]", "[ABCDE]", kDeleteBelowOne},
      {ValCase("2147483648").pascal, "0 10", "0 0",
       "the course's Val accepts a magnitude up to a signed 32-bit number and refuses a larger "
       "one, Code at its last digit; Free Pascal keeps the low 16 bits of any magnitude"},
      {FloatCase("1", 1.0, 17).pascal, "[ 1.0000000000E+00]", "[ 1.000000000E+000]", kRealText},
      {FloatCase("-0.5", -0.5, 17).pascal, "[-5.0000000000E-01]", "[-5.000000000E-001]", kRealText},
      {FloatCase("1E18", 1e18, 17).pascal, "[ 1.0000000000E+18]", "[ 1.000000000E+018]", kRealText},
      {FloatCase("1", 1.0, 10).pascal, "[ 1.000E+00]", "[ 1.00E+000]", kRealText},
  };
  return differences;
}

TEST(RuntimeRoutines, AgreeWithTheCompilerOrTheTableSaysWhy) {
  const std::vector<RoutineCase> cases = Cases();
  // Overflow and range checks are switched off, since a run-time error in one case would end the
  // program and lose the lines of those after it.
  std::string program =
      "{$Q-}{$R-}\nprogram Routines;\nvar S: string; V, Code: Integer; L: LongInt; R: Real;\nbegin\n";
  for (const RoutineCase& c : cases) program += "  " + c.pascal + "\n";
  program += "end.\n";

  const std::vector<pascal::CompileResult> compiled = pascal::CompileAll({{"routines", program}});
  // Without a binary there is nothing to run, so the test stops here and shows the program with
  // the compiler's messages.
  ASSERT_TRUE(compiled[0].compiled) << cp866::ToUtf8(program) << compiled[0].messages;
  const pascal::RunResult run = pascal::RunCompiled(compiled[0].binary, {});
  ASSERT_TRUE(run.finished && run.status == 0);
  // Equal counts make the pairing by index meaningful and keep run.lines[i] within bounds below.
  ASSERT_EQ(run.lines.size(), cases.size());

  std::vector<bool> seen(KnownDifferences().size(), false);
  int differences = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string lesson = cases[i].lesson();
    const std::string& compiler = run.lines[i];
    bool known = false;
    // A listed case has both sides checked against the table, not against each other. If the
    // runtime began to give 0 for an empty substring, the test would fail although both sides then
    // agreed.
    for (std::size_t k = 0; k < KnownDifferences().size(); ++k) {
      const KnownDifference& d = KnownDifferences()[k];
      if (d.pascal != cases[i].pascal) continue;
      known = seen[k] = true;
      ++differences;
      EXPECT_EQ(lesson, d.lesson) << cases[i].pascal << "  (" << d.reason << ")";
      EXPECT_EQ(compiler, d.program) << cases[i].pascal << "  (" << d.reason << ")";
    }
    if (!known) {
      EXPECT_EQ(cp866::ToUtf8(lesson), cp866::ToUtf8(compiler))
          << cp866::ToUtf8(cases[i].pascal) << ": the runtime and Free Pascal differ";
    }
  }
  // An entry whose case was removed or reworded matches nothing and fails here, which keeps the
  // table from going stale.
  for (std::size_t k = 0; k < seen.size(); ++k)
    EXPECT_TRUE(seen[k]) << "no case shows the known difference of " << KnownDifferences()[k].pascal;
  std::printf("Runtime routines: %zu cases compiled into one program and run, %d known differences\n",
              cases.size(), differences);
}

}  // namespace
