#include "lesson/helpfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/programend.h"
#include "runtime/regularfile.h"
#include "screen/colours.h"
#include "screen/ioerror.h"
#include "screen/textutil.h"

HelpFileState HelpFile;

const std::string kHelpSignature = "Quarrendolestudium 4.0 Help File";
const std::string kHelpFileName = "NIMBO.HLP";

namespace {

[[noreturn]] void HelpFileFailure(int code) {
  Fatal(FileErrorMessage(code, kHelpFileName));
}

// A help file the program cannot work with: the message on a cleared screen,
// then the end of the program.
[[noreturn]] void RefuseHelpFile(const std::string& text) {
  console::SetTextAttr(7);
  console::ResetWindow();
  console::ClearWindow();
  ShowError(text);
  Fatal("");
}

std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | p[k];
  return value;
}

HelpIndexEntry EntryFromBytes(const unsigned char* p) {
  HelpIndexEntry e;
  e.helpOffset = static_cast<std::int32_t>(LittleEndian(p, 4));
  e.introOffset = static_cast<std::int32_t>(LittleEndian(p + 4, 4));
  e.questionsOffset = static_cast<std::int32_t>(LittleEndian(p + 8, 4));
  // Nothing may be read beyond the help page and the question records.
  e.helpLines = static_cast<std::uint16_t>(std::min<std::uint32_t>(LittleEndian(p + 12, 2), kMaxHelpLines));
  e.introLines = static_cast<std::uint16_t>(LittleEndian(p + 14, 2));
  e.questionCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(LittleEndian(p + 16, 2), kMaxQuestions));
  return e;
}

std::FILE* OpenedHelpFile() {
  if (!HelpFile.file) HelpFileFailure(kIOFileNotOpen);
  return HelpFile.file;
}

}  // namespace

void ResetHelpFileState() {
  if (HelpFile.file) std::fclose(HelpFile.file);
  HelpFile = HelpFileState{};
}

void OpenHelpFile() {
  ResetHelpFileState();
  // The error box takes its colours from the table, so it is chosen first.
  ChooseColourTable();
  ApplyColours();
  if (!FileExists(kHelpFileName)) RefuseHelpFile("Не найти   "_cp + kHelpFileName + ".");

  // Opened as the probe opened it: a name that changed into a FIFO or a
  // device meanwhile is refused, never waited on.
  const int fd = OpenRegularFile(kHelpFileName.c_str(), O_RDONLY);
  if (fd < 0) HelpFileFailure(IOCodeOfOpenError(errno));
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    HelpFileFailure(IOCodeOfOpenError(error));
  }
  unsigned char header[kHelpBlocksOffset];
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  const bool failed = std::ferror(file) != 0;
  if (failed || got < sizeof header ||
      std::memcmp(header, kHelpSignature.data(), kHelpSignature.size()) != 0) {
    std::fclose(file);
    if (failed) HelpFileFailure(kIODiskReadError);
    // Shorter than its index is as bad as shorter than the signature.
    RefuseHelpFile("Плохой спр. файл. Выполните прог LEAFBIND.EXE."_cp);
  }
  for (int k = 0; k < kHelpTopics; ++k)
    HelpFile.index[k] = EntryFromBytes(header + kHelpIndexOffset + k * kHelpIndexEntrySize);
  HelpFile.file = file;
}

const HelpIndexEntry& HelpTopic(int topic) {
  static const HelpIndexEntry kEmpty{};
  if (topic < 0 || topic >= kHelpTopics) return kEmpty;
  return HelpFile.index[topic];
}

void SeekHelpFile(long offset) {
  std::FILE* file = OpenedHelpFile();
  if (offset < 0 || std::fseek(file, offset, SEEK_SET) != 0)
    HelpFileFailure(kIODiskReadError);
}

std::uint8_t ReadHelpByte() {
  std::FILE* file = OpenedHelpFile();
  const int b = std::fgetc(file);
  if (b == EOF) {
    if (std::ferror(file)) HelpFileFailure(kIODiskReadError);
    return 0;
  }
  return static_cast<std::uint8_t>(b);
}

std::string ReadHelpLine() {
  std::FILE* file = OpenedHelpFile();
  const std::uint8_t length = ReadHelpByte();
  // The whole line is read, so that the next one is found where it lies.
  char text[255];
  const std::size_t got = std::fread(text, 1, length, file);
  if (std::ferror(file)) HelpFileFailure(kIODiskReadError);
  return std::string(text, std::min<std::size_t>(got, kMaxHelpLineLength));
}

bool HelpFileAtEnd() { return std::feof(OpenedHelpFile()) != 0; }
