#include "engine/files/whole_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Reads until `size` bytes are in or the file ends; the count read, or -1 on an error.
ssize_t ReadFully(int fd, char* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(fd, into + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

WholeFile ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes) {
  WholeFile file;
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
  Descriptor in{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    file.status = errno == ENOENT || errno == ENOTDIR ? WholeFile::Status::NotFound : WholeFile::Status::CannotOpen;
    file.reason = std::strerror(errno);
    return file;
  }
  struct stat info {};
  if (fstat(in.fd, &info) != 0) {
    file.status = WholeFile::Status::CannotRead;
    file.reason = std::strerror(errno);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    file.status = WholeFile::Status::NotRegular;
    return file;
  }
  file.fileBytes = static_cast<uintmax_t>(info.st_size);
  if (file.fileBytes > maxBytes) {
    file.status = WholeFile::Status::TooLarge;
    return file;
  }
  const size_t size = static_cast<size_t>(file.fileBytes);
  // One byte more than the size asks the file whether it has grown since.
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  ssize_t got = ReadFully(in.fd, bytes.get(), size + 1);
  if (got < 0) {
    file.status = WholeFile::Status::CannotRead;
    file.reason = std::strerror(errno);
    return file;
  }
  if (static_cast<size_t>(got) != size) {
    file.status = WholeFile::Status::Changed;
    return file;
  }
  file.status = WholeFile::Status::Read;
  file.bytes = std::move(bytes);
  file.size = size;
  return file;
}

}  // namespace engine
