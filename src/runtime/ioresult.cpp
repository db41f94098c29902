#include "runtime/ioresult.h"

#include <cerrno>

int IOCodeOfOpenError(int systemError) {
  switch (systemError) {
    case ENOENT: return kIOFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kIOPathNotFound;
    case EMFILE: case ENFILE: return kIOTooManyOpenFiles;
    default: return kIOAccessDenied;
  }
}
