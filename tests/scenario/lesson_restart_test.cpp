// Alt-R in the statement menu of a menu lesson: the restart prompt, then the
// lesson from its first statement with a cleared input/output window, new
// random values in its variables (not those the learner's statements left),
// and a data window that shows them.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lesson/vartable.h"
#include "lessons/basic/chars.h"
#include "lessons/basic/integers.h"
#include "lessons/basic/reals.h"
#include "lessons/basic/records.h"
#include "lessons/basic/scalar.h"
#include "lessons/basic/sets.h"
#include "lessons/basic/words.h"
#include "menu/menu.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

struct RestartCase {
  const char* name;
  int lesson;
  // Statements carried out before the restart: the item and, for a
  // Readln, the text typed (nullptr: no input).
  std::vector<std::pair<int, const char*>> statements;
  const void* variables;
  std::size_t size;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class LessonRestart : public ShellScenario, public testing::WithParamInterface<RestartCase> {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 5000;  // a blinking row (or two) does not swallow the next key
  }
};

using Bytes = std::vector<std::uint8_t>;

Bytes Snapshot(const void* at, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(at);
  return Bytes(p, p + size);
}

// The data window's rows as the screen shows them.
std::vector<std::string> DataRows() {
  const WindowDesc& data = Window(kDataWindow);
  std::vector<std::string> rows;
  for (int r = data.y1 + 1; r < data.y2; ++r) rows.push_back(probe::RowText(r, 1, 80));
  return rows;
}

TEST_P(LessonRestart, AltRStartsAgainWithFreshValuesOnScreen) {
  const RestartCase& c = GetParam();
  OpenLesson(c.lesson);
  Type(' ');
  for (const auto& [item, typed] : c.statements) {
    if (typed)
      Readln(item, typed);
    else
      Choose(item);
  }
  auto before = std::make_shared<Bytes>();
  Check([&c, before] { *before = Snapshot(c.variables, c.size); });
  Press({kScanAltR});
  Check([] {
    EXPECT_NE(probe::ScreenText().find("-   рестарт   примера"), std::string::npos)
        << probe::ScreenText();
  });
  Type(' ');
  Check([&c, before] {
    EXPECT_EQ(Shell.LessonNumber, c.lesson);
    EXPECT_EQ(SelectedItem, 1);
    const WindowDesc& io = Window(kIOWindow);
    EXPECT_EQ(probe::RowText(io.y1 + 1, io.x1 + 1, io.x2 - 1), std::string(io.x2 - io.x1 - 1, ' '));
    // Random bytes over all the variables: the values the statements left
    // do not all come back.
    EXPECT_NE(Snapshot(c.variables, c.size), *before) << "the variables kept their values";
    // Drawn anew, the data window looks the same: it shows the new values.
    const std::vector<std::string> shown = DataRows();
    DrawDataWindow();
    EXPECT_EQ(DataRows(), shown);
  });
  Press({kScanF10});
  Check([] { EXPECT_EQ(Shell.LessonNumber, 0); });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    MenuLessons, LessonRestart,
    testing::Values(
        RestartCase{"Integers", 1, {{1, "123"}, {2, "-5"}}, &Integers, sizeof Integers},
        RestartCase{"Words", 2, {{1, "4660"}, {14, nullptr}}, &Words, sizeof Words},
        RestartCase{"Chars", 3, {{1, "k"}, {11, nullptr}}, &Chars, sizeof Chars},
        RestartCase{"Reals", 4, {{1, "2.5"}, {2, "0"}, {3, nullptr}}, &Reals, sizeof Reals},
        RestartCase{"Scalar", 10, {{1, "4"}, {2, nullptr}}, &Scalar, sizeof Scalar},
        RestartCase{"Sets", 11, {{1, ""}, {2, ""}, {4, nullptr}}, &Sets, sizeof Sets},
        RestartCase{"Records", 14, {{1, "abcd"}, {2, "30"}, {6, nullptr}}, &Records,
                    sizeof Records}),
    [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest
