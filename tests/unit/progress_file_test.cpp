// The progress file's text form: what is written reads back the same, the
// documented form exactly, every damaged form is refused, and two courses'
// changes merge without losing either's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/progressdata.h"

namespace {

ProgressData Rich() {
  ProgressData d;
  d.lastLesson = 22;
  LessonProgress& a = d.Lesson(1);
  a.opened = 3;
  a.date = 20270102;
  a.steps = 45;
  a.finished = true;
  a.used = 0b1000000000000000000000111u;  // 1, 2, 3 and 25
  a.questions[0] = {QuestionResult::kFirst, 0, false};
  a.questions[1] = {QuestionResult::kLater, 2, true};
  a.questions[9] = {QuestionResult::kShown, 3, false};
  LessonProgress& b = d.Lesson(28);
  b.opened = kProgressCounterLimit;
  b.date = 20280229;
  b.steps = kProgressCounterLimit;
  b.questions[4] = {QuestionResult::kNone, 1, true};
  return d;
}

TEST(ProgressFile, TheDocumentedFormIsWrittenAndReadBack) {
  const std::string text = FormatProgress(Rich());
  EXPECT_EQ(text,
            "nimbo-progress 1\n"
            "last lesson=22 group=3 item=1\n"
            "lesson 1 opened=3 date=2027-01-02 steps=45 end=yes used=1,2,3,25\n"
            "question 1.1 result=first wrong=0 hint=no\n"
            "question 1.2 result=later wrong=2 hint=yes\n"
            "question 1.10 result=shown wrong=3 hint=no\n"
            "lesson 28 opened=999999999 date=2028-02-29 steps=999999999 end=no used=-\n"
            "question 28.5 result=none wrong=1 hint=yes\n");
  ProgressData back;
  ASSERT_EQ(ParseProgress(text, back), ProgressParse::kRead);
  EXPECT_EQ(back, Rich());
}

TEST(ProgressFile, RoundTripsEveryKindOfProgress) {
  std::vector<ProgressData> cases(4);
  cases[1].lastLesson = 18;  // the last item of the biggest group
  cases[2].Lesson(20).used = (1u << kProgressMenuItems) - 1;
  cases[2].Lesson(20).opened = 1;
  cases[2].Lesson(20).date = 19700101;
  cases[3] = Rich();
  cases[3].Lesson(5).steps = 7;  // steps without an opening (merged after a clear)
  for (const ProgressData& d : cases) {
    ProgressData back;
    back.lastLesson = 99;  // overwritten by what is read
    ASSERT_EQ(ParseProgress(FormatProgress(d), back), ProgressParse::kRead) << FormatProgress(d);
    EXPECT_EQ(back, d) << FormatProgress(d);
  }
}

struct Damaged {
  const char* name;
  std::string text;
  ProgressParse expected = ProgressParse::kDamaged;
};

TEST(ProgressFile, DamagedAndUnknownFormsAreRefused) {
  const std::string header = "nimbo-progress 1\n";
  const std::string lesson = "lesson 3 opened=1 date=2027-01-02 steps=0 end=no used=-\n";
  const std::vector<Damaged> cases = {
      {"empty", ""},
      {"no line end at the end", header.substr(0, header.size() - 1)},
      {"other header", "nimbo progress 1\n"},
      {"newer version", "nimbo-progress 2\n", ProgressParse::kOtherVersion},
      {"carriage returns", "nimbo-progress 1\r\n"},
      {"empty line", header + "\n"},
      {"unknown keyword", header + "lessons 3 opened=1 date=2027-01-02 steps=0 end=no used=-\n"},
      {"lesson 0", header + "lesson 0 opened=1 date=2027-01-02 steps=0 end=no used=-\n"},
      {"lesson 29", header + "lesson 29 opened=1 date=2027-01-02 steps=0 end=no used=-\n"},
      {"lesson twice", header + lesson + lesson},
      {"lessons out of order",
       header + lesson + "lesson 2 opened=1 date=2027-01-02 steps=0 end=no used=-\n"},
      {"field missing", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=no\n"},
      {"field added", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=no used=- x=1\n"},
      {"fields swapped", header + "lesson 3 date=2027-01-02 opened=1 steps=0 end=no used=-\n"},
      {"two blanks", header + "lesson 3  opened=1 date=2027-01-02 steps=0 end=no used=-\n"},
      {"trailing blank", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=no used=- \n"},
      {"sign", header + "lesson 3 opened=+1 date=2027-01-02 steps=0 end=no used=-\n"},
      {"leading zero", header + "lesson 3 opened=01 date=2027-01-02 steps=0 end=no used=-\n"},
      {"too large", header + "lesson 3 opened=1000000000 date=2027-01-02 steps=0 end=no used=-\n"},
      {"opened without a date", header + "lesson 3 opened=1 date=- steps=0 end=no used=-\n"},
      {"date without opening", header + "lesson 3 opened=0 date=2027-01-02 steps=0 end=no used=-\n"},
      {"no such day", header + "lesson 3 opened=1 date=2027-02-29 steps=0 end=no used=-\n"},
      {"month 13", header + "lesson 3 opened=1 date=2027-13-01 steps=0 end=no used=-\n"},
      {"flag as digit", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=1 used=-\n"},
      {"item 26", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=no used=26\n"},
      {"items out of order", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=no used=2,1\n"},
      {"empty item", header + "lesson 3 opened=1 date=2027-01-02 steps=0 end=no used=1,,2\n"},
      {"question without its lesson", header + "question 3.1 result=first wrong=0 hint=no\n"},
      {"question of another lesson", header + lesson + "question 4.1 result=first wrong=0 hint=no\n"},
      {"question 11", header + lesson + "question 3.11 result=first wrong=0 hint=no\n"},
      {"question twice", header + lesson + "question 3.1 result=first wrong=0 hint=no\n" +
                             "question 3.1 result=first wrong=0 hint=no\n"},
      {"unknown result", header + lesson + "question 3.1 result=best wrong=0 hint=no\n"},
      {"last lesson in the wrong place", header + lesson + "last lesson=3 group=1 item=3\n"},
      {"last lesson's place wrong", header + "last lesson=22 group=3 item=2\n"},
      {"bytes after the end", header + lesson + "x"},
      {"larger than a progress file", header + std::string(kProgressFileLimit, '#') + "\n"},
  };
  for (const Damaged& c : cases) {
    ProgressData out = Rich();
    EXPECT_EQ(ParseProgress(c.text, out), c.expected) << c.name;
    EXPECT_EQ(out, Rich()) << c.name << ": a refused file changes nothing";
  }
}

TEST(ProgressMerge, EachCoursesChangesSinceItsLastWriteReachTheFile) {
  // Both courses read the same file; each then works on its own.
  ProgressData base;
  base.Lesson(1).opened = 2;
  base.Lesson(1).date = 20270101;
  base.Lesson(1).questions[0] = {QuestionResult::kLater, 1, false};
  base.lastLesson = 1;

  ProgressData other = base;  // the other course has written this meanwhile
  other.Lesson(1).opened = 3;
  other.Lesson(1).used = 0b011;
  other.Lesson(1).questions[1] = {QuestionResult::kFirst, 0, false};
  other.lastLesson = 2;

  ProgressData mine = base;
  mine.Lesson(1).opened = 4;
  mine.Lesson(1).date = 20270102;
  mine.Lesson(1).steps = 5;
  mine.Lesson(1).finished = true;
  mine.Lesson(1).used = 0b100;
  mine.Lesson(1).questions[0] = {QuestionResult::kFirst, 1, true};
  mine.Lesson(1).questions[1] = {QuestionResult::kShown, 3, false};

  const ProgressData merged = MergeProgress(other, base, mine);
  const LessonProgress& l = merged.Lesson(1);
  EXPECT_EQ(l.opened, 5u);  // 2 + 1 there + 2 here
  EXPECT_EQ(l.date, 20270102u);
  EXPECT_EQ(l.steps, 5u);
  EXPECT_TRUE(l.finished);
  EXPECT_EQ(l.used, 0b111u);
  EXPECT_EQ(l.questions[0], (QuestionProgress{QuestionResult::kFirst, 1, true}));
  // The better result stays; the wrong tries add up.
  EXPECT_EQ(l.questions[1], (QuestionProgress{QuestionResult::kFirst, 3, false}));
  EXPECT_EQ(merged.lastLesson, 2) << "this course chose no lesson since";
}

TEST(ProgressMerge, AProgressClearedByTheOtherCourseStaysCleared) {
  ProgressData base;
  base.Lesson(3).opened = 4;
  base.Lesson(3).date = 20270101;
  base.Lesson(3).finished = true;
  base.Lesson(3).questions[0].result = QuestionResult::kFirst;
  base.lastLesson = 3;
  ProgressData mine = base;
  mine.Lesson(3).steps = 2;  // done here since the last write
  mine.Lesson(7).opened = 1;
  mine.Lesson(7).date = 20270102;
  mine.lastLesson = 7;

  const ProgressData merged = MergeProgress(ProgressData{}, base, mine);
  EXPECT_EQ(merged.Lesson(3), (LessonProgress{.steps = 2}));
  EXPECT_EQ(merged.Lesson(7).opened, 1u);
  EXPECT_EQ(merged.Lesson(7).date, 20270102u);
  EXPECT_EQ(merged.lastLesson, 7);
  ProgressData back;
  EXPECT_EQ(ParseProgress(FormatProgress(merged), back), ProgressParse::kRead);
}

TEST(ProgressMerge, CountersStopAtTheirLimit) {
  ProgressData file;
  file.Lesson(2).steps = kProgressCounterLimit - 1;
  ProgressData mine;
  mine.Lesson(2).steps = 5;
  EXPECT_EQ(MergeProgress(file, ProgressData{}, mine).Lesson(2).steps, kProgressCounterLimit);
}

}  // namespace
