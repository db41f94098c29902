#include "lesson/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "lesson/progressstore.h"
#include "lesson/stepback.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/shellstate.h"

ProgressState Progress;

namespace {

std::uint32_t LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  if (!::localtime_r(&now, &t)) return 20000101;
  return static_cast<std::uint32_t>((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  char text[32] = "00000000-000000";
  if (::localtime_r(&now, &t)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &t);
  return text;
}

std::uint32_t Today() { return Progress.today ? Progress.today() : LocalToday(); }
std::string Stamp() { return Progress.stamp ? Progress.stamp() : LocalStamp(); }

// A path as the learner knows it: the home folder as "~", in CP866.
std::string ShownPath(const std::string& path) {
  std::string shown = path;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/' && shown.starts_with(std::string(home) + "/"))
    shown = "~" + shown.substr(std::string(home).size());
  return cp866::FromUtf8Lossy(shown);
}

const std::string kContinue = "Любая кл. - продолжение."_cp;

std::string RefusalReason(FolderRefusal refusal) {
  switch (refusal) {
    case FolderRefusal::kCannotMake: return "не удаётся создать."_cp;
    case FolderRefusal::kLink: return "- ссылка, а не папка."_cp;
    case FolderRefusal::kNotFolder: return "- не папка."_cp;
    case FolderRefusal::kOtherOwner: return "принадлежит другому."_cp;
    case FolderRefusal::kOpenToOthers: return "открыта другим (нужны права 700)."_cp;
    default: return {};
  }
}

void NoteRefusal(FolderRefusal refusal, const std::string& path) {
  if (refusal == FolderRefusal::kNoHome) {
    Progress.refusal = "не задана папка HOME."_cp;
    Progress.notices.push_back("Успехи не будут сохранены: не задана папка HOME.\\"_cp + kContinue);
    return;
  }
  Progress.refusal = RefusalReason(refusal);
  Progress.refusedFolder = ShownPath(path);
  Progress.notices.push_back("Успехи не будут сохранены: папка\\"_cp + ShownPath(path) + "\\" +
                             RefusalReason(refusal) + "  " + kContinue);
}

// The file could not be read as a progress file: it goes aside under a new
// name, and the learner hears of it once.
void SetAside(bool otherVersion) {
  const std::string name = SetAsideProgressFile(Progress.folder, Stamp());
  const std::string first = otherVersion ? "Файл успехов записан другой версией курса."_cp
                                         : "Файл успехов испорчен."_cp;
  if (name.empty()) {
    Progress.notices.push_back(first + "\\Его не удалось отложить; успехи не сохраняются.\\"_cp +
                               kContinue);
    ::close(Progress.folder);
    Progress.folder = -1;
    Progress.refusal = "файл успехов не удалось отложить."_cp;
    return;
  }
  Progress.notices.push_back(first + " Он отложен как\\"_cp +
                             ShownPath(Progress.folderPath + "/" + name) + "\\" +
                             "Успехи начаты заново.  "_cp + kContinue);
}

bool Recording() {
  const int n = Shell.LessonNumber;
  return n >= 1 && n <= kProgressLessons && !ReplayingSteps();
}

LessonProgress& CurrentLesson() { return Progress.mine.Lesson(Shell.LessonNumber); }

QuestionProgress* CurrentQuestion(int q) {
  if (!Recording() || q < 1 || q > kProgressQuestions) return nullptr;
  return &CurrentLesson().questions[static_cast<std::size_t>(q - 1)];
}

void Count(std::uint32_t& counter) {
  if (counter < kProgressCounterLimit) ++counter;
}

}  // namespace

void ResetProgressState() {
  if (Progress.folder >= 0) ::close(Progress.folder);
  Progress = ProgressState{};
}

void StartProgress() {
  const auto today = Progress.today;
  const auto stamp = Progress.stamp;
  ResetProgressState();
  Progress.today = today;
  Progress.stamp = stamp;
  if (ProgressKeptOff()) {
    Progress.off = true;
    return;
  }
  Progress.folderPath = ProgressFolderPath();
  const ProgressFolder folder = OpenProgressFolder(Progress.folderPath);
  if (folder.fd < 0) {
    NoteRefusal(folder.refusal, Progress.folderPath);
    return;
  }
  Progress.folder = folder.fd;
  SyncProgress();
}

bool SyncProgress() {
  ProgressState& p = Progress;
  if (p.folder < 0) return false;
  const ProgressLock lock(p.folder);
  if (!lock.Held()) {
    p.writeFailed = true;
    return false;
  }
  std::string text;
  ProgressData file;
  bool asIs = false;  // the file holds exactly `file`
  switch (ReadProgressFile(p.folder, text)) {
    case ProgressFileRead::kMissing:
      break;
    case ProgressFileRead::kRead: {
      const ProgressParse parsed = ParseProgress(text, file);
      if (parsed == ProgressParse::kRead) {
        asIs = true;
      } else {
        // What this course last knew of the file is kept.
        file = p.base;
        SetAside(parsed == ProgressParse::kOtherVersion);
      }
      break;
    }
    case ProgressFileRead::kUnreadable:
      file = p.base;
      SetAside(false);
      break;
  }
  if (p.folder < 0) return false;
  const ProgressData merged = MergeProgress(file, p.base, p.mine);
  if (asIs && merged == file) {
    p.base = p.mine = merged;
    p.writeFailed = false;
    return true;
  }
  if (!WriteProgressFile(p.folder, FormatProgress(merged))) {
    p.writeFailed = true;
    return false;
  }
  p.base = p.mine = merged;
  p.writeFailed = false;
  return true;
}

void ClearProgress() {
  ProgressState& p = Progress;
  p.mine = p.base = ProgressData{};
  if (p.folder < 0) return;
  const ProgressLock lock(p.folder);
  p.writeFailed = !lock.Held() || !WriteProgressFile(p.folder, FormatProgress(p.mine));
}

const LessonProgress& LessonProgressOf(int n) {
  static const LessonProgress kNone{};
  return n >= 1 && n <= kProgressLessons ? Progress.mine.Lesson(n) : kNone;
}

int LastLessonChosen() { return Progress.mine.lastLesson; }

void NoteLessonOpened() {
  Progress.ownEnd = false;
  if (!Recording()) return;
  LessonProgress& l = CurrentLesson();
  Count(l.opened);
  l.date = Today();
  Progress.mine.lastLesson = Shell.LessonNumber;
}

void NoteStepTaken() {
  if (Recording()) Count(CurrentLesson().steps);
}

void NoteStatementUsed(const Menu& menu, int item) {
  if (!Recording() || item < 1 || item > kProgressMenuItems) return;
  LessonProgress& l = CurrentLesson();
  l.used |= 1u << (item - 1);
  if (Progress.ownEnd) return;
  for (int i = 1; i <= menu.count && i <= kProgressMenuItems; ++i)
    if (menu.Item(i).HasTarget() && !(l.used & (1u << (i - 1)))) return;
  l.finished = true;
}

void DeclareOwnExampleEnd() { Progress.ownEnd = true; }

void NoteExampleRunToEnd() {
  if (Recording()) CurrentLesson().finished = true;
}

void NoteWrongAnswer(int q) {
  if (QuestionProgress* p = CurrentQuestion(q)) Count(p->wrong);
}

void NoteRightAnswer(int q, bool shown) {
  QuestionProgress* p = CurrentQuestion(q);
  if (!p) return;
  const QuestionResult r = shown        ? QuestionResult::kShown
                           : p->wrong == 0 ? QuestionResult::kFirst
                                           : QuestionResult::kLater;
  p->result = std::max(p->result, r);
}

void NoteAnswerShown(int q) {
  if (QuestionProgress* p = CurrentQuestion(q)) p->result = std::max(p->result, QuestionResult::kShown);
}

void NoteHintOpened(int q) {
  if (QuestionProgress* p = CurrentQuestion(q)) p->hint = true;
}

const QuestionProgress& QuestionProgressOf(int q) {
  static const QuestionProgress kNone{};
  const int n = Shell.LessonNumber;
  if (n < 1 || n > kProgressLessons || q < 1 || q > kProgressQuestions) return kNone;
  return Progress.mine.Lesson(n).questions[static_cast<std::size_t>(q - 1)];
}
