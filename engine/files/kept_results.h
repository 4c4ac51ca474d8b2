#pragma once

// Results worked out from content at load (meshes built from shapes, sounds synthesised from
// recipes) kept on disk, so a later start reads them instead of working them out again. A result
// is kept under a digest of its whole input, which is written beside it and compared on reading,
// so a file is only taken for exactly the same input and program; a file that is damaged, cut
// short or written for another input is ignored, and replaced when the result is kept again.
// Files are renamed into place without a flush: a reader checks what it reads.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where results are kept from now on: one folder per kind inside `cacheFolder`, which is made
// only when its parent (the data folder) is already there; `programBuild` tells this build of the
// program from others and is part of every input. An empty folder keeps nothing, which is how a
// program starts.
void SetKeptResultsFolder(const std::filesystem::path& cacheFolder, const std::string& programBuild);
bool KeepingResults();

// The result kept for `input` of `kind` ("meshes", "sounds"), or none.
std::optional<std::string> ReadKeptResult(const char* kind, const std::string& input);
// Keeps `result` for `input`; failing to only costs the next start the work.
void KeepResult(const char* kind, const std::string& input, const std::string& result);

}  // namespace engine
