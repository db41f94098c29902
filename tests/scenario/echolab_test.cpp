// ECHOLAB.PAS, the learner's source of Swamp, Door, Dive and Forest, plays
// the same schedule as the lesson. The file of the run folder is compiled
// with fpc -Mtp, in the dialect the course teaches, against a stand-in Crt
// unit that keeps a virtual clock: it reports every tone with its time, asks
// this test for every random number, and presses Esc at a given virtual time.
// The lesson runs the same effect on the headless host with the same random
// numbers and the same Esc, and both timelines must be equal.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "console/headless.h"
#include "runtime/random.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using console::ToneEvent;

// The stand-in: tones and random requests go to the standard error, the
// answers come on the standard input. ReadKey gives the effect's digit
// first, then Esc; KeyPressed sees the second key from its virtual time on.
constexpr const char* kStandInCrt = R"(unit Crt;
interface
procedure Sound(Hz: Word);
procedure NoSound;
procedure Delay(MS: Word);
function KeyPressed: Boolean;
function ReadKey: Char;
procedure ClrScr;
function Random(N: Integer): Integer;
procedure Randomize;
implementation
var
  Clock, EscAt: LongInt;
  KeysRead, Code: Integer;
procedure Sound(Hz: Word);
begin
  Writeln(StdErr, 'S ', Clock, ' ', Hz);
end;
procedure NoSound;
begin
  Writeln(StdErr, 'S ', Clock, ' 0');
end;
procedure Delay(MS: Word);
begin
  Clock := Clock + MS;
end;
function KeyPressed: Boolean;
begin
  KeyPressed := (KeysRead = 1) and (Clock >= EscAt);
end;
function ReadKey: Char;
begin
  Inc(KeysRead);
  if KeysRead = 1 then
    ReadKey := ParamStr(1)[1]
  else
    ReadKey := #27;
end;
procedure ClrScr;
begin
end;
function Random(N: Integer): Integer;
var
  V: Integer;
begin
  Writeln(StdErr, 'R ', N);
  Flush(StdErr);
  Readln(V);
  Random := V;
end;
procedure Randomize;
begin
end;
begin
  Clock := 0;
  KeysRead := 0;
  Val(ParamStr(2), EscAt, Code);
end.
)";

namespace fs = std::filesystem;

// ECHOLAB.PAS of the run folder compiled once per test process, in a
// temporary folder that goes when the process ends.
struct EchoLabBuild {
  fs::path dir, program;  // program empty when the compiler refused
  std::string log;        // the compiler's output
  EchoLabBuild() {
    std::string pattern = (fs::temp_directory_path() / "nimbo-echolab-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir = pattern;
    fs::copy_file(RunDir() / "ECHOLAB.PAS", dir / "ECHOLAB.PAS");
    std::ofstream(dir / "crt.pas") << kStandInCrt;
    const std::string command =
        "cd '" + dir.string() + "' && fpc -Mtp -vew ECHOLAB.PAS > fpc.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "fpc.log");
    log.assign(std::istreambuf_iterator<char>(in), {});
    if (status == 0 && fs::exists(dir / "ECHOLAB")) program = dir / "ECHOLAB";
  }
  ~EchoLabBuild() {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
};

const EchoLabBuild& CompiledEchoLab() {
  static const EchoLabBuild build;
  return build;
}

// Runs the compiled program for one effect; answers its random requests
// from the course's own generator started at `seed`.
std::vector<ToneEvent> RunEchoLab(const fs::path& program, char digit, long escAt,
                                  std::uint64_t seed) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 2);
    std::FILE* null = std::fopen("/dev/null", "w");
    if (null) dup2(fileno(null), 1);
    close(toChild[1]);
    close(fromChild[0]);
    const std::string choice(1, digit), esc = std::to_string(escAt);
    execl(program.c_str(), program.c_str(), choice.c_str(), esc.c_str(), nullptr);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  std::FILE* in = fdopen(fromChild[0], "r");
  std::FILE* out = fdopen(toChild[1], "w");
  const RandomState saved = RandSeed;
  Randomize(seed);
  std::vector<ToneEvent> tones;
  char line[64];
  while (std::fgets(line, sizeof line, in)) {
    unsigned long long a = 0, b = 0;
    if (std::sscanf(line, "S %llu %llu", &a, &b) == 2) {
      tones.push_back({a, static_cast<unsigned>(b)});
    } else if (std::sscanf(line, "R %llu", &a) == 1) {
      std::fprintf(out, "%llu\n", static_cast<unsigned long long>(Random(a)));
      std::fflush(out);
    }
  }
  RandSeed = saved;
  std::fclose(in);
  std::fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return tones;
}

struct EchoCase {
  const char* name;
  int item;    // in the lesson menu
  char digit;  // in the menu of ECHOLAB.PAS
  long escAt;
  std::uint64_t seed;
};
void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class EchoLabSchedule : public ShellScenario, public testing::WithParamInterface<EchoCase> {};

TEST_P(EchoLabSchedule, EqualsTheLessonsTimeline) {
  const EchoCase& c = GetParam();
  const EchoLabBuild& build = CompiledEchoLab();
  ASSERT_FALSE(build.program.empty())
      << "ECHOLAB.PAS does not compile with fpc -Mtp:\n" << build.log;
  const fs::path& program = build.program;

  OpenLesson(20);
  Type(' ');
  Press({kScanHome});
  for (int i = 1; i < c.item; ++i) Press({kScanDown});
  Check([&c] { Randomize(c.seed); });
  Enter();
  host.AddChar(27, c.escAt);
  Run();
  const std::vector<ToneEvent> lesson = host.Tones();
  ASSERT_FALSE(lesson.empty());

  std::vector<ToneEvent> echo = RunEchoLab(program, c.digit, c.escAt, c.seed);
  // The program ends, as every sound program should, with a NoSound of its
  // own after its menu.
  ASSERT_FALSE(echo.empty());
  EXPECT_EQ(echo.back().hz, 0u);
  echo.pop_back();
  ASSERT_EQ(echo.size(), lesson.size()) << c.name;
  for (std::size_t i = 0; i < lesson.size(); ++i)
    ASSERT_EQ(echo[i], lesson[i]) << c.name << " event " << i << " at " << lesson[i].at;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EchoLabSchedule,
    testing::Values(EchoCase{"Swamp", 8, '1', 5000, 1},
                    EchoCase{"SwampOtherDraws", 8, '1', 9000, 77},
                    EchoCase{"Door", 10, '2', 2500, 1},
                    EchoCase{"Dive", 12, '3', 1000, 5},
                    EchoCase{"DiveOtherDraws", 12, '3', 13000, 99},
                    EchoCase{"Forest", 13, '4', 20000, 3},
                    EchoCase{"ForestOtherDraws", 13, '4', 40000, 1234}),
    [](const testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest
