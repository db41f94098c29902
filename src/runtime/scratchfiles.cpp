#include "runtime/scratchfiles.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int kSlots = 4;
constexpr std::size_t kNameSize = PATH_MAX;

// Written only outside signal handlers; a handler only reads it.
char ScratchNames[kSlots][kNameSize];

}  // namespace

void KeepScratchFile(const char* name) {
  if (name[0] == '\0' || std::strlen(name) >= kNameSize) return;
  for (auto& slot : ScratchNames)
    if (std::strcmp(slot, name) == 0) return;
  for (auto& slot : ScratchNames) {
    if (slot[0] == '\0') {
      // A handler that runs meanwhile sees the slot empty until the whole
      // name is in it: the first character goes in last.
      std::strcpy(slot + 1, name + 1);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      slot[0] = name[0];
      return;
    }
  }
}

void ForgetScratchFile(const char* name) {
  for (auto& slot : ScratchNames)
    if (std::strcmp(slot, name) == 0) slot[0] = '\0';
}

void RemoveScratchFiles() {
  for (const auto& slot : ScratchNames)
    if (slot[0] != '\0') unlink(slot);
}
