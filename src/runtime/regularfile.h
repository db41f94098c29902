// Opening the course's files so that no open ever blocks and none lands on
// something that is not a plain file: a FIFO under a file's name would hold
// an open (and the program) for good, a device or a socket is no file to
// read or write, and a symbolic link planted under a scratch file's name
// would make the course write outside its folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

// Opens path with the given open() flags (O_CLOEXEC is added). The open
// itself does not wait (O_NONBLOCK), the opened object must be a regular
// file, and only then is the descriptor made blocking again; O_TRUNC empties
// the file only after that check. With noFollow a symbolic link under the
// name is refused, never followed. Returns the descriptor, or -1 with errno
// set: the open's own error, or EACCES for anything that is not a regular
// file (a directory, a FIFO, a device, a socket, a refused link).
int OpenRegularFile(const char* path, int flags, mode_t mode = 0666, bool noFollow = false);

// Writes all size bytes at the descriptor's position, again after an
// interruption; false when the file takes fewer (a full disk, a size limit).
bool WriteAll(int fd, const void* data, std::size_t size);
inline bool WriteAll(int fd, std::string_view text) { return WriteAll(fd, text.data(), text.size()); }
