#pragma once

// Writing a file so that a reader never sees half of it: the bytes go to a fresh temporary file
// beside the target, which is flushed to disk and then renamed over the target in one step. A
// failed write leaves the old file as it was and no temporary file behind.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// How far a write goes before it is renamed into place. A cache whose reader checks what it reads
// may skip the flush to disk, which costs a start many milliseconds for many small files: after a
// crash such a file may be found empty or cut short, but never half old and half new.
enum class FileFlush { ToDisk, Skipped };

// False, with the reason (naming the file) in `error`, when the file cannot be written.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         FileFlush flush = FileFlush::ToDisk);

}  // namespace engine
