#include "console/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/signals.h"
#include "console/terminal_info.h"

namespace console {

namespace {

// What the signal handlers need, prepared beforehand so that they only call
// write() and tcsetattr().
struct SignalState {
  volatile sig_atomic_t held = 0;   // a TerminalHost holds the terminal
  volatile sig_atomic_t given = 0;  // the terminal has been given back
  int fd = -1;
  termios saved{};
  char leave[64] = {};
  std::size_t leaveLength = 0;
  int pipe[2] = {-1, -1};  // the handlers' wake-up for poll()
  struct sigaction stop = {};  // set again on SIGCONT
  bool stopInstalled = false;
};
SignalState Signals;

void ResetSignals() {
  Signals.held = 0;
  Signals.given = 0;
  Signals.fd = -1;
  Signals.saved = termios{};
  Signals.leaveLength = 0;
  Signals.pipe[0] = Signals.pipe[1] = -1;
  Signals.stopInstalled = false;
}

void WriteFully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
}

// Async-signal-safe.
void GiveBack() {
  if (!Signals.held || Signals.given) return;
  Signals.given = 1;
  WriteFully(Signals.fd, Signals.leave, Signals.leaveLength);
  tcsetattr(Signals.fd, TCSANOW, &Signals.saved);
}

void Notify(char what) {
  if (Signals.pipe[1] < 0) return;
  const ssize_t w = write(Signals.pipe[1], &what, 1);
  (void)w;  // a full pipe has the wake-up in it already
}

void OnStopSignal(int) {
  const int saved = errno;
  GiveBack();
  // The terminal is taken again when the program runs on: after SIGCONT, or
  // at once when the stop is not carried out (in an orphaned process group
  // the system drops it).
  Notify('S');
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops the program when the handler returns
  errno = saved;
}

void OnContinueSignal(int) {
  const int saved = errno;
  if (Signals.stopInstalled) sigaction(SIGTSTP, &Signals.stop, nullptr);
  Notify('C');
  errno = saved;
}

void OnResizeSignal(int) {
  const int saved = errno;
  Notify('W');
  errno = saved;
}

// Every ending signal gives the terminal back (console/signals.h); a stop
// gives it back too, and a continue or a resize repaints.
void InstallHandlers() {
  CatchEndingSignals(GiveBack);
  if (CatchSignal(SIGTSTP, OnStopSignal, SA_RESTART, true) &&
      sigaction(SIGTSTP, nullptr, &Signals.stop) == 0)
    Signals.stopInstalled = true;
  CatchSignal(SIGCONT, OnContinueSignal, SA_RESTART, false);
  CatchSignal(SIGWINCH, OnResizeSignal, SA_RESTART, false);
}

void RemoveHandlers() {
  Signals.stopInstalled = false;
  ReleaseSignals();
}

std::uint64_t NowNs() { return MonotonicNs(); }
std::uint64_t NowMs() { return NowNs() / 1'000'000u; }

// What a delay reads ahead of the program at most: about what the
// terminal's own input buffer would hold for it.
constexpr std::size_t kMaxReadAhead = 4096;

bool BlinkOn() { return (NowMs() / kBlinkHalfPeriodMs) % 2 == 0; }

// Code points of a UTF-8 text.
int Width(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TerminalHost::~TerminalHost() { Close(); }

bool TerminalHost::Open(std::ostream& err) {
  if (fd_ >= 0) return true;
  if (Signals.held) {
    err << "NIMBO.EXE: терминал уже занят.\n";
    return false;
  }
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || tcgetattr(fd, &saved_) != 0) {
    err << "NIMBO.EXE: курс работает только в терминале, а /dev/tty не открывается ("
        << std::strerror(errno) << ").\n";
    if (fd >= 0) close(fd);
    return false;
  }
  if (pipe2(Signals.pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    err << "NIMBO.EXE: " << std::strerror(errno) << ".\n";
    close(fd);
    return false;
  }

  const TerminalInfo info = ReadTerminalInfo(fd);
  const char* term = std::getenv("TERM");
  encoder_ = TerminalEncoder(ChooseColourLevel(info, term, std::getenv("COLORTERM")));
  decoder_ = TerminalDecoder{};
  for (const auto& [sequence, key] : info.keys) decoder_.AddSequence(sequence, key);

  fd_ = fd;
  presented_ = false;
  gone_ = false;
  keyBytes_.Clear();
  const std::string leave = encoder_.LeaveSequence();
  std::memcpy(Signals.leave, leave.data(), std::min(leave.size(), sizeof Signals.leave));
  Signals.leaveLength = std::min(leave.size(), sizeof Signals.leave);
  Signals.fd = fd;
  Signals.saved = saved_;
  Signals.given = 0;
  Signals.held = 1;
  InstallHandlers();

  MakeRaw();
  std::string enter = encoder_.EnterSequence();
  // Ask whether the terminal updates in one step (the answer comes as input).
  // The Linux console would print the query's last letter.
  if (!term || std::string_view(term).substr(0, 5) != "linux") enter += "\x1b[?2026$p";
  Write(enter);
  encoder_.Invalidate();
  UpdateSize();
  if (tooSmall_) ShowNotice();
  return true;
}

void TerminalHost::Close() {
  speaker_.Close();
  if (fd_ < 0) return;
  Signals.given = 1;  // from here on the handlers leave the terminal alone
  if (!gone_) Write(encoder_.LeaveSequence());
  tcsetattr(fd_, TCSAFLUSH, &saved_);
  RemoveHandlers();
  close(Signals.pipe[0]);
  close(Signals.pipe[1]);
  close(fd_);
  fd_ = -1;
  ResetSignals();
}

void TerminalHost::MakeRaw() {
  termios raw = saved_;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);
}

void TerminalHost::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && !gone_) {
    const ssize_t w = write(fd_, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, -1);
    } else {
      gone_ = true;
    }
  }
}

void TerminalHost::ReadInput() {
  char buf[4096];
  const ssize_t n = read(fd_, buf, sizeof buf);
  if (n > 0) {
    decoder_.Feed(buf, static_cast<std::size_t>(n), NowMs());
    if (const auto mode = decoder_.TakeModeReport(2026))
      encoder_.SetSynchronizedUpdate(*mode == 1 || *mode == 2);
    DropUnseenKeys();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    gone_ = true;  // hung up
  }
}

void TerminalHost::DropUnseenKeys() {
  if (!tooSmall_) return;
  Key key;
  while (decoder_.Peek(key, NowMs()) && key != Key::Scan(kAltX)) decoder_.Next(key, NowMs());
}

void TerminalHost::ServiceSignals() {
  if (fd_ < 0) return;
  bool continued = false, resized = false;
  char buf[32];
  ssize_t n;
  while ((n = read(Signals.pipe[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      continued |= buf[i] == 'C' || buf[i] == 'S';
      resized |= buf[i] == 'W';
    }
  }
  if (continued) {
    if (Signals.stopInstalled) sigaction(SIGTSTP, &Signals.stop, nullptr);
    MakeRaw();
    Write(encoder_.EnterSequence());
    Signals.given = 0;
  }
  if (continued || resized) {
    UpdateSize();
    Repaint();
  }
}

void TerminalHost::UpdateSize() {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns_ = ws.ws_col;
    rows_ = ws.ws_row;
  } else {  // a terminal that does not tell its size is taken as large enough
    columns_ = kColumns;
    rows_ = kRows;
  }
  tooSmall_ = columns_ < kColumns || rows_ < kRows;
}

void TerminalHost::ShowNotice() {
  const std::string text = "Окно терминала мало: нужно 80 x 25, сейчас " +
                           std::to_string(columns_) + " x " + std::to_string(rows_) +
                           ". Увеличьте окно.";
  // Broken into lines at blanks, as wide as the terminal allows.
  std::vector<std::string> lines(1);
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    if (!lines.back().empty() && Width(lines.back()) + 1 + Width(word) > columns_)
      lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
    from = to + 1;
  }
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
  for (int i = 0; i < static_cast<int>(lines.size()) && i < rows_; ++i)
    out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
  Write(out);
  encoder_.Invalidate();
}

void TerminalHost::Repaint() {
  if (tooSmall_) {
    ShowNotice();
    return;
  }
  encoder_.Invalidate();
  if (presented_) Write(encoder_.Encode(shown_.View(), BlinkOn()));
}

bool TerminalHost::Blinking() const {
  return presented_ && !tooSmall_ && !gone_ && encoder_.HasBlinkingCells();
}

void TerminalHost::RefreshBlink() {
  if (Blinking()) Write(encoder_.Encode(shown_.View(), BlinkOn()));
}

int TerminalHost::WaitTimeoutMs() const {
  const std::uint64_t now = NowMs();
  std::uint64_t next = UINT64_MAX;
  if (const auto deadline = decoder_.Deadline()) next = *deadline;
  if (Blinking()) next = std::min(next, (now / kBlinkHalfPeriodMs + 1) * kBlinkHalfPeriodMs);
  if (next == UINT64_MAX) return -1;
  return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 60'000));
}

void TerminalHost::Present(const Frame& frame) {
  if (fd_ < 0 || !frame.cells) return;
  shown_.Keep(frame);
  presented_ = true;
  ServiceSignals();
  if (tooSmall_ || gone_) return;
  Write(encoder_.Encode(shown_.View(), BlinkOn()));
}

bool TerminalHost::KeyWaiting() {
  if (keyBytes_.Holding() || gone_ || fd_ < 0) return true;
  ServiceSignals();
  RefreshBlink();
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) > 0) ReadInput();
  // A key whose sequence has begun (a lone ESC above all) was pressed before
  // this test: its rest, or the Esc timeout, is waited for here. Only the
  // first pending sequence is waited for, so that a stream of broken
  // sequences cannot hold the test up.
  if (!decoder_.HasKey(NowMs())) {
    if (const auto deadline = decoder_.Deadline()) {
      const std::uint64_t until = *deadline * 1'000'000u;
      while (!gone_ && NowNs() < until && !decoder_.HasKey(NowMs())) {
        ServiceSignals();
        AwaitInput(until);
      }
    }
  }
  DropUnseenKeys();
  return decoder_.HasKey(NowMs()) || gone_;
}

std::uint8_t TerminalHost::ReadKeyByte() {
  if (keyBytes_.Holding()) return keyBytes_.TakeHeld();
  for (;;) {
    if (gone_ || fd_ < 0) {  // no terminal left: Alt-X ends the program
      return keyBytes_.Give(Key::Scan(kAltX));
    }
    ServiceSignals();
    RefreshBlink();
    DropUnseenKeys();
    Key key;
    if (decoder_.Next(key, NowMs())) return keyBytes_.Give(key);
    pollfd fds[2] = {{fd_, POLLIN, 0}, {Signals.pipe[0], POLLIN, 0}};
    if (poll(fds, 2, WaitTimeoutMs()) > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
      ReadInput();
  }
}

void TerminalHost::Bell() {
  if (fd_ >= 0) Write("\a");
}

void TerminalHost::Delay(unsigned milliseconds) {
  const std::uint64_t deadline = speaker_.Delay(milliseconds);
  constexpr std::uint64_t kHalfNs = kBlinkHalfPeriodMs * 1'000'000ull;
  for (;;) {
    ServiceSignals();
    RefreshBlink();
    const std::uint64_t now = NowNs();
    if (now >= deadline) return;
    std::uint64_t until = deadline;
    if (Blinking()) until = std::min(until, (now / kHalfNs + 1) * kHalfNs);
    AwaitInput(until);  // a signal or input: look again
  }
}

// Waits until until_ns (monotonic), reading the terminal's bytes as they
// come; returns early after a read or a signal.
void TerminalHost::AwaitInput(std::uint64_t until_ns) {
  if (gone_ || fd_ < 0 || decoder_.Backlog() >= kMaxReadAhead) {
    SleepUntilNs(until_ns);
    return;
  }
  const std::uint64_t now = NowNs();
  if (now >= until_ns) return;
  const std::uint64_t left = until_ns - now;
  const timespec timeout{static_cast<time_t>(left / 1'000'000'000u),
                         static_cast<long>(left % 1'000'000'000u)};
  pollfd fds[2] = {{fd_, POLLIN, 0}, {Signals.pipe[0], POLLIN, 0}};
  if (ppoll(fds, 2, &timeout, nullptr) > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
    ReadInput();
}

TimeOfDay TerminalHost::Clock() { return LocalTimeOfDay(); }

int TerminalHost::VideoMode() {
  return encoder_.Colours() == ColourLevel::kMonochrome ? 7 : 3;
}

}  // namespace console
