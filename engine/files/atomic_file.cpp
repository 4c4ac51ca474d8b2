/*
 * Writes the bytes under a temporary name and renames it over the target only once the write, any
 * requested flush and the close have succeeded. Failures after the temporary file exists share one
 * exit that unlinks it.
 */
#include "engine/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the
    // remaining 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         FileFlush flush) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // A hidden name in the target's own folder, so the rename never crosses file systems.
  std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write " + file.string() + ": no temporary file in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; an output file gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = WriteAll(fd, bytes) && (flush == FileFlush::Skipped || ::fsync(fd) == 0);
  // Saved now because close may change errno.
  const int writeErrno = errno;
  // close comes first in the expression so the descriptor is released even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(name.data(), file.c_str()) == 0) return true;
  // If ok is still true here, the rename failed and errno is its own.
  const int failure = ok ? errno : writeErrno;
  ::unlink(name.data());
  error = "cannot write " + file.string() + ": " + std::strerror(failure);
  return false;
}

}  // namespace engine
