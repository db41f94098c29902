#include "shell/page_files.h"

#include <dirent.h>
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lesson/progressstore.h"
#include "shell/settingsblock.h"
#include "shell/settingstrailer.h"

// The page's storage (page.js): 1 and the block in out when one is kept, 0
// when none is, -1 when the browser refuses its storage.
EM_JS(int, nimbo_page_stored_settings, (std::uint8_t* out, int size), {
  return Module.page.storedSettings(out, size);
});
// 1 when the block is kept.
EM_JS(int, nimbo_page_store_settings, (const std::uint8_t* block, int size), {
  return Module.page.storeSettings(block, size);
});
// The progress text kept in the storage: its size in bytes (-1: none kept),
// then its bytes; size -1 to store: nothing is kept any more.
EM_JS(int, nimbo_page_stored_progress_size, (), {
  return Module.page.storedProgressSize();
});
EM_JS(void, nimbo_page_stored_progress, (char* out, int size), {
  Module.page.storedProgress(out, size);
});
EM_JS(void, nimbo_page_store_progress, (const char* text, int size), {
  Module.page.storeProgress(text, size);
});
EM_JS(void, nimbo_page_download, (const char* name, const std::uint8_t* bytes, int size), {
  Module.page.download(UTF8ToString(name), bytes, size);
});

namespace nimbo_web {

namespace {

const std::string kProgramFile = std::string(kCourseFolder) + "/NIMBO.EXE";

// What stands in the program file before its trailer.
constexpr char kProgramHead[] = "NIMBO.EXE: the course of Pascal, in the browser.\n";

struct Seen {
  ino_t inode = 0;
  time_t modified = 0;
  bool operator==(const Seen&) const = default;
};

Seen ProgramFileSeen;
std::array<std::uint8_t, kSettingsBlockSize> KeptBlock{};
// The files the course's folder held at the last look.
std::set<std::string> KnownFiles;
// The progress file (empty when the course keeps no progress) and how it
// stood when it was last kept.
std::string ProgressFile;
Seen ProgressFileSeen;

Seen SeenOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_mtime};
}

std::set<std::string> FilesInFolder() {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(kCourseFolder)) {
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_type == DT_REG) names.insert(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

// The course's own files, and the program file's new copy during a save.
bool CoursesOwnFile(const std::string& name) {
  return name == "NIMBO.EXE" || name == "NIMBO.HLP" || name == "TEMP.TXT" || name == "TEMP.TYP" ||
         name.rfind("NIMBO.EXE.", 0) == 0;
}

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the block of the program file in the storage when a save changed it.
void KeepSavedBlock() {
  const Seen seen = SeenOf(kProgramFile);
  if (seen == ProgramFileSeen) return;
  ProgramFileSeen = seen;
  FileTail tail;
  if (!ReadFileTail(kProgramFile, kSettingsSearchSpan, tail)) return;
  const long marker = FindSettingsMarker(tail.bytes.data(), tail.bytes.size(), tail.base);
  const std::size_t at = static_cast<std::size_t>(marker - tail.base) + kSettingsMarkerSize;
  if (marker < 0 || at + kSettingsBlockSize > tail.bytes.size()) return;
  std::array<std::uint8_t, kSettingsBlockSize> block{};
  std::copy_n(tail.bytes.begin() + static_cast<long>(at), kSettingsBlockSize, block.begin());
  if (block == KeptBlock) return;
  KeptBlock = block;
  nimbo_page_store_settings(block.data(), kSettingsBlockSize);
}

// Keeps the progress file in the storage when the course wrote it anew (each
// write puts a new file in its place) or removed it.
void KeepProgress() {
  if (ProgressFile.empty()) return;
  const Seen seen = SeenOf(ProgressFile);
  if (seen == ProgressFileSeen) return;
  ProgressFileSeen = seen;
  if (seen == Seen{}) {
    nimbo_page_store_progress(nullptr, -1);
    return;
  }
  const std::vector<std::uint8_t> text = ReadWhole(ProgressFile);
  nimbo_page_store_progress(reinterpret_cast<const char*>(text.data()),
                            static_cast<int>(text.size()));
}

void OfferNewFiles() {
  const std::set<std::string> now = FilesInFolder();
  for (const std::string& name : now) {
    if (KnownFiles.count(name) || CoursesOwnFile(name)) continue;
    const std::vector<std::uint8_t> bytes = ReadWhole(std::string(kCourseFolder) + "/" + name);
    nimbo_page_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  KnownFiles = now;
}

}  // namespace

std::string MakeProgramFile() {
  std::vector<std::uint8_t> bytes(std::begin(kProgramHead), std::end(kProgramHead) - 1);
  const std::vector<std::uint8_t> trailer = SettingsTrailer(SettingsBlock{});
  const long marker = FindSettingsMarker(trailer.data(), trailer.size(), 0);
  std::vector<std::uint8_t> file = bytes;
  file.insert(file.end(), trailer.begin(), trailer.end());
  const std::size_t at = bytes.size() + static_cast<std::size_t>(marker) + kSettingsMarkerSize;
  std::copy_n(file.begin() + static_cast<long>(at), kSettingsBlockSize, KeptBlock.begin());
  std::array<std::uint8_t, kSettingsBlockSize> stored{};
  if (nimbo_page_stored_settings(stored.data(), kSettingsBlockSize) == 1) {
    std::copy(stored.begin(), stored.end(), file.begin() + static_cast<long>(at));
    KeptBlock = stored;
  }
  std::ofstream(kProgramFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  ::chmod(kProgramFile.c_str(), 0755);
  ProgramFileSeen = SeenOf(kProgramFile);
  KnownFiles = FilesInFolder();
  return kProgramFile;
}

void MakeProgressFile() {
  const std::string folder = ProgressFolderPath();
  if (ProgressKeptOff() || folder.empty()) return;
  ProgressFile = folder + "/" + kProgressFileName;
  const int size = nimbo_page_stored_progress_size();
  if (size >= 0) {
    const ProgressFolder opened = OpenProgressFolder(folder);
    if (opened.fd >= 0) {
      ::close(opened.fd);
      std::vector<char> text(static_cast<std::size_t>(size));
      nimbo_page_stored_progress(text.data(), size);
      const int fd = ::open(ProgressFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
          ::unlink(ProgressFile.c_str());  // a part of it is no progress: a new one begins
        ::close(fd);
      }
    }
  }
  ProgressFileSeen = SeenOf(ProgressFile);
}

void LookAtFiles() {
  KeepSavedBlock();
  KeepProgress();
  OfferNewFiles();
}

}  // namespace nimbo_web
