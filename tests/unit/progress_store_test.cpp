// The progress folder and file on the disk: which folders are refused, the
// write that never goes through a link and leaves the old file whole when
// the disk takes no more, the damaged file set aside, and two courses that
// write at once without losing each other's answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "lesson/progress.h"
#include "lesson/progressstore.h"
#include "menu/menu.h"
#include "screen/shellstate.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

mode_t ModeOf(const fs::path& p) {
  struct stat info {};
  ::lstat(p.c_str(), &info);
  return info.st_mode & 07777;
}

class ProgressStore : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nimbo-progress-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder = root / "state" / "nimbo";
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    ::unsetenv("NIMBO_PROGRESS");
    ResetProgressState();
  }
  void TearDown() override {
    ResetProgressState();
    Shell = ShellState{};
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  // Runs work in a child process; true when it ended with exit code 0.
  static bool InChild(const std::function<bool()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  fs::path root, folder;
};

TEST_F(ProgressStore, TheFolderIsNamedByXdgStateHomeOrElseTheHomeFolder) {
  EXPECT_EQ(ProgressFolderPath(), (root / "state" / "nimbo").string());
  ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: not taken
  ::setenv("HOME", root.c_str(), 1);
  EXPECT_EQ(ProgressFolderPath(), (root / ".local/state/nimbo").string());
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(ProgressFolderPath(), (root / ".local/state/nimbo").string());
}

TEST_F(ProgressStore, AMissingFolderIsMadeForTheLearnerAlone) {
  const ProgressFolder f = OpenProgressFolder(folder.string());
  ASSERT_GE(f.fd, 0);
  ::close(f.fd);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder.parent_path()), 0700u);
}

TEST_F(ProgressStore, FoldersThatAreNotTheLearnersOwnAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    FolderRefusal refusal;
  };
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directory(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);
  const std::vector<Case> cases = {
      {"a link", [&](const fs::path& p) { fs::create_directory_symlink(elsewhere, p); },
       FolderRefusal::kLink},
      {"a file", [](const fs::path& p) { Write(p, "x"); }, FolderRefusal::kNotFolder},
      {"open to the group",
       [](const fs::path& p) {
         fs::create_directory(p);
         ::chmod(p.c_str(), 0750);
       },
       FolderRefusal::kOpenToOthers},
      {"open to all",
       [](const fs::path& p) {
         fs::create_directory(p);
         ::chmod(p.c_str(), 0777);
       },
       FolderRefusal::kOpenToOthers},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path p = root / ("case" + std::to_string(++n));
    c.make(p);
    const ProgressFolder f = OpenProgressFolder(p.string());
    EXPECT_EQ(f.fd, -1) << c.name;
    EXPECT_EQ(f.refusal, c.refusal) << c.name;
  }
  EXPECT_EQ(OpenProgressFolder("").refusal, FolderRefusal::kNoHome);
}

TEST_F(ProgressStore, AFolderOfAnotherOwnerIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder away";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  ASSERT_EQ(::chown(folder.c_str(), 12345, 12345), 0);
  EXPECT_EQ(OpenProgressFolder(folder.string()).refusal, FolderRefusal::kOtherOwner);
}

TEST_F(ProgressStore, AWriteReplacesAPlantedLinkAndNeverFollowsIt) {
  const ProgressFolder f = OpenProgressFolder(folder.string());
  ASSERT_GE(f.fd, 0);
  const fs::path victim = root / "victim";
  Write(victim, "the learner's own file\n");
  fs::create_symlink(victim, folder / "progress");

  std::string text;
  EXPECT_EQ(ReadProgressFile(f.fd, text), ProgressFileRead::kUnreadable) << "a link is not read";
  ASSERT_TRUE(WriteProgressFile(f.fd, "nimbo-progress 1\n"));
  EXPECT_EQ(Read(victim), "the learner's own file\n");
  EXPECT_FALSE(fs::is_symlink(folder / "progress"));
  EXPECT_EQ(Read(folder / "progress"), "nimbo-progress 1\n");
  EXPECT_EQ(ModeOf(folder / "progress"), 0600u);
  ::close(f.fd);
}

TEST_F(ProgressStore, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
  const ProgressFolder f = OpenProgressFolder(folder.string());
  ASSERT_GE(f.fd, 0);
  ASSERT_TRUE(WriteProgressFile(f.fd, "nimbo-progress 1\n"));
  // The child may write no more than 100 bytes into any file.
  EXPECT_TRUE(InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return !WriteProgressFile(f.fd, "nimbo-progress 1\n" + std::string(4000, '#') + "\n");
  }));
  EXPECT_EQ(Read(folder / "progress"), "nimbo-progress 1\n");
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_TRUE(entry.path().filename() == "progress" || entry.path().filename() == "progress.lock")
        << entry.path();
  ::close(f.fd);
}

TEST_F(ProgressStore, ADamagedFileIsSetAsideAndANewOneBegun) {
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  ::chmod(folder.parent_path().c_str(), 0700);
  Write(folder / "progress", "nimbo-progress 1\nlesson 99\n");
  Write(folder / "progress.damaged-20270102-101500", "an older one");
  Progress.stamp = [] { return std::string("20270102-101500"); };
  StartProgress();
  ASSERT_GE(Progress.folder, 0);
  ASSERT_EQ(Progress.notices.size(), 1u);
  EXPECT_EQ(Read(folder / "progress.damaged-20270102-101500-2"), "nimbo-progress 1\nlesson 99\n");
  EXPECT_EQ(Read(folder / "progress.damaged-20270102-101500"), "an older one");
  EXPECT_EQ(Read(folder / "progress"), "nimbo-progress 1\n");
}

// Two courses of one learner answer at once: every answer and every
// opening of both reaches the file.
TEST_F(ProgressStore, TwoCoursesWritingAtOnceLoseNothing) {
  constexpr int kRounds = 40;
  const auto course = [](int lesson) {
    return [lesson] {
      ResetProgressState();
      StartProgress();
      if (Progress.folder < 0) return false;
      for (int round = 0; round < kRounds; ++round) {
        Shell.LessonNumber = static_cast<std::uint8_t>(lesson);
        NoteLessonOpened();
        NoteStepTaken();
        NoteWrongAnswer(1 + round % kProgressQuestions);
        if (round < kProgressQuestions) NoteRightAnswer(1 + round, false);
        Shell.LessonNumber = 28;  // a lesson both courses use
        NoteLessonOpened();
        if (!SyncProgress()) return false;
      }
      return true;
    };
  };
  const pid_t first = ::fork();
  if (first == 0) ::_exit(course(1)() ? 0 : 1);
  const bool second = InChild(course(2));
  int status = 0;
  ::waitpid(first, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(second);

  ProgressData file;
  ASSERT_EQ(ParseProgress(Read(folder / "progress"), file), ProgressParse::kRead);
  EXPECT_EQ(file.Lesson(28).opened, 2u * kRounds);
  for (int lesson : {1, 2}) {
    EXPECT_EQ(file.Lesson(lesson).opened, static_cast<std::uint32_t>(kRounds));
    EXPECT_EQ(file.Lesson(lesson).steps, static_cast<std::uint32_t>(kRounds));
    for (const QuestionProgress& q : file.Lesson(lesson).questions) {
      EXPECT_EQ(q.wrong, static_cast<std::uint32_t>(kRounds / kProgressQuestions));
      EXPECT_EQ(q.result, QuestionResult::kLater);
    }
  }
}

TEST_F(ProgressStore, OffKeepsNothingAnywhere) {
  ::setenv("NIMBO_PROGRESS", "off", 1);
  StartProgress();
  Shell.LessonNumber = 3;
  NoteLessonOpened();
  EXPECT_FALSE(SyncProgress());
  EXPECT_TRUE(Progress.off);
  EXPECT_TRUE(Progress.notices.empty());
  EXPECT_FALSE(fs::exists(root / "state"));
}

// A menu lesson has run to its end once each of its statements (not its
// labels) has been chosen; a lesson that ends its example itself is not
// judged by its statements.
TEST_F(ProgressStore, AMenuLessonEndsWhenEveryStatementHasBeenUsed) {
  Menu menu;
  const auto action = [] {};
  MenuAddItem(menu, 1, "A", kActionItem, +action);
  MenuAddItem(menu, 2, "label", kActionItem, nullptr);
  MenuAddItem(menu, 3, "B", kActionItem, +action);
  menu.count = 3;
  for (bool ownEnd : {false, true}) {
    ResetProgressState();
    Shell.LessonNumber = 9;
    NoteLessonOpened();
    if (ownEnd) DeclareOwnExampleEnd();
    NoteStatementUsed(menu, 3);
    NoteStatementUsed(menu, 3);
    EXPECT_FALSE(LessonProgressOf(9).finished);
    NoteStatementUsed(menu, 1);
    EXPECT_EQ(LessonProgressOf(9).finished, !ownEnd);
    EXPECT_EQ(LessonProgressOf(9).used, 0b101u);
    NoteExampleRunToEnd();
    EXPECT_TRUE(LessonProgressOf(9).finished);
  }
}

}  // namespace
