#pragma once

// Reading a whole file in one read: opened once, its kind and size taken from the open file, then
// its bytes read straight into a buffer of that size, never filled first. A file that is not a
// regular one (a FIFO would block its reader) is refused before a byte is read, and so is one larger
// than the caller allows; one that grows or shrinks while it is read is reported, not half-used.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct WholeFile {
  enum class Status { Read, NotFound, NotRegular, TooLarge, CannotOpen, CannotRead, Changed };
  Status status = Status::NotFound;
  std::string reason;      // CannotOpen and CannotRead: the system's words
  uintmax_t fileBytes = 0;  // TooLarge: the file's size
  std::unique_ptr<char[]> bytes;
  size_t size = 0;

  std::string_view view() const { return {bytes.get(), size}; }
};

WholeFile ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes);

}  // namespace engine
