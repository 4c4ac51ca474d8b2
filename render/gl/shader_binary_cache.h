#pragma once

// Linked shader programs kept on disk, where the driver can hand them out and take them back
// (program binaries: OpenGL 4.1 and ES 3.0, or GL_ARB_get_program_binary), so a start loads the
// programs instead of compiling them. One file per program, named after it and keyed by a digest
// of the driver (vendor, renderer, version) and of the program's sources: another driver, a
// driver update or a changed shader finds no file of its key and compiles. A file that is damaged,
// cut short or refused by the driver is compiled over and replaced. Files are written atomically.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

// Where every program built from now on is kept (the data folder's cache/shaders); an empty path
// keeps none, which is how a program starts.
void SetShaderCacheFolder(const std::filesystem::path& folder);

// Needs a current OpenGL context: one cache for the driver of that context.
class ShaderBinaryCache {
public:
  // The process's folder; usable() is false when it is empty or the driver keeps no binaries.
  ShaderBinaryCache();

  bool usable() const { return usable_; }
  // The file of a program: its name and the digest of the driver and of `sources` (in order).
  std::filesystem::path FileFor(const char* name, const std::vector<const char*>& sources) const;

  // Links `program` from the file's binary. False when there is none, it is damaged or the driver
  // refuses it; the program is then as it was, unlinked, to be compiled.
  bool Load(const std::filesystem::path& file, unsigned program) const;
  // Keeps the binary of the linked `program` (linked after PrepareToKeep). Failing to keep it only
  // costs the next start a compile.
  void Keep(const std::filesystem::path& file, unsigned program) const;
  // Asks the driver, before linking, to keep the binary retrievable.
  void PrepareToKeep(unsigned program) const;

private:
  std::filesystem::path folder_;
  uint64_t driverDigest_ = 0;
  bool usable_ = false;
};

}  // namespace render
