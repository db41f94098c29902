// The terminal host on a real pseudo-terminal: whatever ends the course
// (a signal from outside, a crash, a hang-up), the terminal gets its modes
// back and leaves the alternate screen; a stop gives it back and a continue
// takes it again; a terminal that is too small shows a notice.
//
// Each case runs the course in a child process: a "shell" process leads a
// session on the pseudo-terminal and starts the course in a foreground
// process group of its own, as a job-control shell does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal_host.h"
#include "runtime/cp866.h"
#include "runtime/scratchfiles.h"

namespace {

using namespace std::chrono_literals;

const std::string kLeave = "\x1b[?1049l";
const std::string kEnter = "\x1b[?1049h";
const std::string kGreeting = "Привет";

// A scratch file of the course, made before it takes the terminal (an
// absolute name, so that the child's current directory does not matter).
std::string ScratchFile;

// The course's side: notes its scratch file, takes the terminal, shows a
// greeting and a blinking "B" at the start of row 2, and reads keys. 's' crashes with a segmentation
// fault, 'a' aborts, 'q' ends normally; Esc ends with exit code 27, Alt-X
// (which a hung-up terminal gives) with 45. 'w' tests at once whether a key
// is waiting, 'd' first waits a delay of a second; both end with 70 when
// one is, 71 when none is.
[[noreturn]] void RunCourse() {
  if (!ScratchFile.empty()) {
    std::ofstream(ScratchFile) << "scratch";
    KeepScratchFile(ScratchFile.c_str());
  }
  console::TerminalHost host;
  if (!host.Open(std::cerr)) _exit(3);
  std::array<std::uint8_t, console::kScreenBytes> cells{};
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  const std::string text = "Привет"_cp;
  for (std::size_t i = 0; i < text.size(); ++i) cells[2 * i] = static_cast<std::uint8_t>(text[i]);
  cells[2 * console::kColumns] = 'B';
  cells[2 * console::kColumns + 1] = 0x8F;
  console::Frame frame;
  frame.cells = cells.data();
  host.Present(frame);
  for (;;) {
    const std::uint8_t b = host.ReadKeyByte();
    if (b == 's') {
      void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      *static_cast<volatile char*>(page) = 1;
    }
    if (b == 'a') std::abort();
    if (b == 'w' || b == 'd') {
      if (b == 'd') host.Delay(1000);
      const bool waiting = host.KeyWaiting();
      host.Close();
      _exit(waiting ? 70 : 71);
    }
    if (b == 'q') {
      host.Close();
      _exit(0);
    }
    if (b == 27) {
      host.Close();
      _exit(27);
    }
    if (b == 0 && host.ReadKeyByte() == 45) {
      host.Close();
      _exit(45);
    }
  }
}

struct Options {
  bool ownGroup = true;  // false: the course leads the session itself
  bool nohup = false;    // SIGHUP ignored, as under nohup
  int ignored = 0;       // not 0: this signal ignored at start
};

struct Session {
  int master = -1;
  int slave = -1;  // the test's own look at the terminal's modes
  pid_t leader = -1;
  pid_t course = -1;
  termios original{};
  std::string out;  // everything the terminal received

  ~Session() {
    if (leader > 0 && waitpid(leader, nullptr, WNOHANG) == 0) {
      kill(course, SIGKILL);
      kill(leader, SIGKILL);
      waitpid(leader, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }

  void Drain(int timeoutMs) {
    pollfd p{master, POLLIN, 0};
    if (master < 0 || poll(&p, 1, timeoutMs) <= 0) return;
    char buf[65536];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  }

  // Waits until `needle` has arrived after position `from` of the output.
  bool Saw(const std::string& needle, std::size_t from = 0) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (out.find(needle, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      Drain(50);
    }
    return true;
  }

  termios Modes() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
  }

  bool Raw() const { return (Modes().c_lflag & (ECHO | ICANON)) == 0; }

  bool WaitFor(bool (Session::*test)() const) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!(this->*test)()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Drain(10);
    }
    return true;
  }

  bool CourseStopped() const {
    std::ifstream stat("/proc/" + std::to_string(course) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
  }

  void Type(char c) { ASSERT_EQ(write(master, &c, 1), 1); }

  // How the course ended: its exit code, or 128 + the signal that ended it.
  int Finish() {
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (waitpid(leader, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) return -1;
      Drain(10);
    }
    leader = -1;
    Drain(0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
};

void ExpectGivenBack(Session& s, std::size_t from) {
  const termios now = s.Modes();
  EXPECT_EQ(now.c_lflag, s.original.c_lflag);
  EXPECT_EQ(now.c_iflag, s.original.c_iflag);
  EXPECT_EQ(now.c_oflag, s.original.c_oflag);
  EXPECT_EQ(now.c_cflag, s.original.c_cflag);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), tcflag_t{ECHO | ICANON});
  EXPECT_TRUE(s.Saw(kLeave, from)) << "no leave sequence";
}

void Launch(Session& s, Options options = {}) {
  s.master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(s.master, 0);
  ASSERT_EQ(grantpt(s.master), 0);
  ASSERT_EQ(unlockpt(s.master), 0);
  const std::string name = ptsname(s.master);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ioctl(s.master, TIOCSWINSZ, &ws);
  s.slave = open(name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(s.slave, 0);
  s.original = s.Modes();
  int pids[2];
  ASSERT_EQ(pipe(pids), 0);

  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    close(s.master);
    close(s.slave);
    close(pids[0]);
    setsid();
    const int tty = open(name.c_str(), O_RDWR);  // the controlling terminal
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    if (options.nohup) signal(SIGHUP, SIG_IGN);
    if (options.ignored) signal(options.ignored, SIG_IGN);
    pid_t course = getpid();
    if (!options.ownGroup) {
      if (write(pids[1], &course, sizeof course) != sizeof course) _exit(2);
      close(pids[1]);
      close(tty);
      RunCourse();
    }
    course = fork();
    if (course == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(tty, getpid());
      signal(SIGTTOU, SIG_DFL);
      close(tty);
      close(pids[1]);
      RunCourse();
    }
    setpgid(course, course);
    if (write(pids[1], &course, sizeof course) != sizeof course) _exit(2);
    close(pids[1]);
    int status = 0;
    while (waitpid(course, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
  }
  close(pids[1]);
  s.leader = leader;
  ASSERT_EQ(read(pids[0], &s.course, sizeof s.course), static_cast<ssize_t>(sizeof s.course));
  close(pids[0]);
  ASSERT_TRUE(s.Saw(kGreeting)) << "the course did not show its screen";
  ASSERT_TRUE(s.Raw());
}

// A folder of its own for the scratch file of every course started.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/nimbo-restore-XXXXXX";
    if (mkdtemp(pattern)) folder_ = pattern;
    ScratchFile = folder_ + "/TEMP.TXT";
  }
  ~ScratchFolder() {
    unlink(ScratchFile.c_str());
    rmdir(folder_.c_str());
    ScratchFile.clear();
  }

 private:
  std::string folder_;
};

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Every signal whose default action ends the program, from outside or as a
// crash: the terminal comes back, the scratch file goes, and the program
// ends by that very signal.
TEST(TerminalRestoreTest, EveryEndingGivesTheTerminalBack) {
  struct Ending {
    std::string what;
    int signal;
    char key;  // not 0: the course ends itself on this key
  };
  std::vector<Ending> endings = {
      {"SIGTERM", SIGTERM, 0},     {"SIGHUP", SIGHUP, 0},
      {"SIGINT", SIGINT, 0},       {"SIGQUIT", SIGQUIT, 0},
      {"a segmentation fault", SIGSEGV, 's'},
      {"abort()", SIGABRT, 'a'},   {"SIGSEGV sent", SIGSEGV, 0},
      {"SIGBUS", SIGBUS, 0},       {"SIGFPE", SIGFPE, 0},
      {"SIGILL", SIGILL, 0},       {"SIGTRAP", SIGTRAP, 0},
      {"SIGSYS", SIGSYS, 0},       {"SIGALRM", SIGALRM, 0},
      {"SIGUSR1", SIGUSR1, 0},     {"SIGUSR2", SIGUSR2, 0},
      {"SIGXCPU", SIGXCPU, 0},     {"SIGVTALRM", SIGVTALRM, 0},
      {"SIGPROF", SIGPROF, 0},     {"SIGPOLL", SIGPOLL, 0},
#ifdef SIGSTKFLT
      {"SIGSTKFLT", SIGSTKFLT, 0},
#endif
#ifdef SIGPWR
      {"SIGPWR", SIGPWR, 0},
#endif
  };
  endings.push_back({"SIGRTMIN", SIGRTMIN, 0});
  endings.push_back({"SIGRTMIN+5", SIGRTMIN + 5, 0});
  endings.push_back({"SIGRTMAX", SIGRTMAX, 0});
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.what);
    const ScratchFolder folder;
    Session s;
    Launch(s);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Exists(ScratchFile));
    const std::size_t mark = s.out.size();
    if (e.key)
      s.Type(e.key);
    else
      kill(s.course, e.signal);
    EXPECT_EQ(s.Finish(), 128 + e.signal);
    ExpectGivenBack(s, mark);
    EXPECT_FALSE(Exists(ScratchFile)) << "the scratch file stays";
  }
}

// A closed pipe and the file size limit make a write fail with an error
// that the course reports; their signals do not end it.
TEST(TerminalRestoreTest, BrokenPipeAndFileSizeSignalsAreIgnored) {
  const ScratchFolder folder;
  Session s;
  Launch(s);
  if (HasFatalFailure()) return;
  kill(s.course, SIGPIPE);
  kill(s.course, SIGXFSZ);
  const std::size_t mark = s.out.size();
  s.Type('q');
  EXPECT_EQ(s.Finish(), 0);
  ExpectGivenBack(s, mark);
  EXPECT_TRUE(Exists(ScratchFile)) << "an ending handler ran";
}

TEST(TerminalRestoreTest, NormalEndGivesTheTerminalBack) {
  Session s;
  Launch(s);
  if (HasFatalFailure()) return;
  const std::size_t mark = s.out.size();
  s.Type('q');
  EXPECT_EQ(s.Finish(), 0);
  ExpectGivenBack(s, mark);
}

TEST(TerminalRestoreTest, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  Session s;
  Launch(s);
  if (HasFatalFailure()) return;
  std::size_t mark = s.out.size();
  kill(s.course, SIGTSTP);
  ASSERT_TRUE(s.WaitFor(&Session::CourseStopped));
  ExpectGivenBack(s, mark);

  mark = s.out.size();
  kill(s.course, SIGCONT);
  EXPECT_TRUE(s.Saw(kEnter, mark));
  EXPECT_TRUE(s.Saw(kGreeting, mark)) << "no repaint";
  EXPECT_TRUE(s.WaitFor(&Session::Raw));
  // Still working: keys arrive.
  mark = s.out.size();
  s.Type('q');
  EXPECT_EQ(s.Finish(), 0);
  ExpectGivenBack(s, mark);
}

TEST(TerminalRestoreTest, StopThatTheSystemDropsKeepsTheTerminal) {
  // The course leads its session: its process group is orphaned, so the
  // system does not stop it. It must take the terminal again at once.
  Session s;
  Launch(s, {.ownGroup = false});
  if (HasFatalFailure()) return;
  const std::size_t mark = s.out.size();
  kill(s.course, SIGTSTP);
  EXPECT_TRUE(s.Saw(kLeave, mark));
  EXPECT_TRUE(s.Saw(kGreeting, mark)) << "no repaint";
  EXPECT_TRUE(s.WaitFor(&Session::Raw));
  s.Type('q');
  EXPECT_EQ(s.Finish(), 0);
}

TEST(TerminalRestoreTest, SmallTerminalShowsANoticeUntilLargeEnough) {
  Session s;
  Launch(s);
  if (HasFatalFailure()) return;
  std::size_t mark = s.out.size();
  winsize small{};
  small.ws_row = 20;
  small.ws_col = 60;
  ioctl(s.master, TIOCSWINSZ, &small);
  EXPECT_TRUE(s.Saw("Окно терминала мало: нужно 80 x 25, сейчас 60 x 20.", mark));
  EXPECT_TRUE(s.Saw("Увеличьте окно.", mark));
  EXPECT_EQ(s.out.find(kGreeting, mark), std::string::npos);

  // The keys would act on a screen the learner cannot see: they are
  // dropped, Esc and 'q' as any other.
  s.Type('q');
  s.Type('\x1b');
  const auto until = std::chrono::steady_clock::now() + 300ms;
  while (std::chrono::steady_clock::now() < until) s.Drain(20);
  EXPECT_EQ(waitpid(s.leader, nullptr, WNOHANG), 0) << "a key was taken while the notice showed";

  mark = s.out.size();
  winsize enough{};
  enough.ws_row = 30;
  enough.ws_col = 100;
  ioctl(s.master, TIOCSWINSZ, &enough);
  EXPECT_TRUE(s.Saw(kGreeting, mark)) << "no repaint";

  // Alt-X is taken while the notice shows.
  mark = s.out.size();
  ioctl(s.master, TIOCSWINSZ, &small);
  EXPECT_TRUE(s.Saw("Увеличьте окно.", mark));
  ASSERT_EQ(write(s.master, "\x1bx", 2), 2);
  EXPECT_EQ(s.Finish(), 45);
}

// A key that comes before a key test is seen by that test: one that came
// during a delay (stamped when it came, not when the test reads it), and a
// lone Esc that the test itself is the first to read.
TEST(TerminalRestoreTest, KeyTestSeesAKeyThatCameBeforeIt) {
  struct Case {
    const char* what;
    const char* first;
    const char* later;  // 300 ms after first, while the course waits its delay
  };
  for (const Case& c : {Case{"Esc during a delay", "d", "\x1b"},
                        Case{"Esc read by the key test", "w\x1b", ""}}) {
    SCOPED_TRACE(c.what);
    Session s;
    Launch(s);
    if (HasFatalFailure()) return;
    ASSERT_EQ(write(s.master, c.first, std::strlen(c.first)),
              static_cast<ssize_t>(std::strlen(c.first)));
    if (*c.later) {
      std::this_thread::sleep_for(300ms);
      ASSERT_EQ(write(s.master, c.later, std::strlen(c.later)),
                static_cast<ssize_t>(std::strlen(c.later)));
    }
    EXPECT_EQ(s.Finish(), 70);
  }
}

TEST(TerminalRestoreTest, BlinkingCellsBlinkWhileTheCourseWaits) {
  Session s;
  Launch(s);
  if (HasFatalFailure()) return;
  const std::size_t mark = s.out.size();
  const auto until = std::chrono::steady_clock::now() + 1200ms;
  while (std::chrono::steady_clock::now() < until) s.Drain(20);
  // Every phase change re-sends the one blinking cell, and nothing else.
  const std::string sent = s.out.substr(mark);
  int changes = 0;
  for (std::size_t at = sent.find("\x1b[2H"); at != std::string::npos;
       at = sent.find("\x1b[2H", at + 1))
    ++changes;
  // About five in 1.2 s at 230 ms a phase; loose bounds for a busy machine.
  EXPECT_GE(changes, 2);
  EXPECT_LE(changes, 7);
  EXPECT_LE(sent.size(), 40u * changes) << "more than the blinking cell was sent";
  EXPECT_NE(sent.find(" "), std::string::npos);
  EXPECT_NE(sent.find("B"), std::string::npos);
  s.Type('q');
  EXPECT_EQ(s.Finish(), 0);
}

TEST(TerminalRestoreTest, LoneEscReachesTheCourseWithoutMoreInput) {
  for (const char* keys : {"\x1b", "\x1b\x1b"}) {
    SCOPED_TRACE(std::strlen(keys));
    Session s;
    Launch(s);
    if (HasFatalFailure()) return;
    ASSERT_EQ(write(s.master, keys, std::strlen(keys)), static_cast<ssize_t>(std::strlen(keys)));
    EXPECT_EQ(s.Finish(), 27);
  }
}

// A signal from outside that was ignored at start (SIGHUP under nohup;
// SIGINT and SIGQUIT for a job that a shell without job control starts in
// the background) stays ignored: delivered, it changes nothing.
TEST(TerminalRestoreTest, SignalIgnoredAtStartStaysIgnored) {
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    const ScratchFolder folder;
    Session s;
    Launch(s, {.ignored = sig});
    if (HasFatalFailure()) return;
    kill(s.course, sig);
    const std::size_t mark = s.out.size();
    s.Type('q');
    EXPECT_EQ(s.Finish(), 0);
    ExpectGivenBack(s, mark);
    EXPECT_TRUE(Exists(ScratchFile)) << "an ending handler ran";
  }
}

TEST(TerminalRestoreTest, HungUpTerminalEndsTheCourseAsAltX) {
  Session s;
  Launch(s, {.nohup = true});
  if (HasFatalFailure()) return;
  close(s.master);
  s.master = -1;
  EXPECT_EQ(s.Finish(), 45);
}

TEST(TerminalRestoreTest, WithoutATerminalOpenFailsWithAMessage) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();  // no controlling terminal
    console::TerminalHost host;
    std::ostringstream err;
    const bool opened = host.Open(err);
    _exit(!opened && err.str().find("/dev/tty") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
