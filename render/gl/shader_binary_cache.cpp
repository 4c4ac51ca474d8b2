/*
 * Saves linked shader programs as the driver's own binaries, so a later start can load them
 * instead of compiling. FileFor names a file by a digest of the driver and the sources, Load tries
 * that file, and after a false the caller compiles, with PrepareToKeep before linking and Keep
 * after it. Without a folder or driver support Load returns false and the other two do nothing. A
 * failed save is not reported.
 */
#include "render/gl/shader_binary_cache.h"

#include <epoxy/gl.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/state_hash.h"
#include "engine/files/atomic_file.h"

namespace render {

namespace {

namespace fs = std::filesystem;

fs::path& CacheFolder() {
  static fs::path folder;
  return folder;
}

constexpr char kMagic[4] = {'U', 'C', 'P', 'B'};
// Far beyond any program of ours: a length past it is a damaged file.
constexpr uint32_t kMaxBinaryBytes = 16u << 20;

// A file: the four letters, the binary's format and length, the checksum of its bytes (so a
// damaged file is never handed to the driver), then the bytes; numbers in the machine's order.
constexpr size_t kFormatAt = 4, kLengthAt = 8, kChecksumAt = 12, kHeaderBytes = 20;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a: xor each byte in, then multiply. It starts from the hash passed in, so calls can be
// chained; it catches accidental damage, not deliberate changes.
void Mix(uint64_t& hash, const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= kFnvPrime;
  }
}

void MixText(uint64_t& hash, const char* text) {
  if (!text) text = "";
  Mix(hash, text, std::strlen(text) + 1);  // the terminator keeps "ab"+"c" apart from "a"+"bc"
}

bool DriverKeepsBinaries() {
  const bool offered = epoxy_is_desktop_gl()
                           ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                           : epoxy_gl_version() >= 30;
  if (!offered) return false;
  // A driver may offer the calls and still list no formats, in which case there is nothing to
  // save.
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

}  // namespace

void SetShaderCacheFolder(const fs::path& folder) { CacheFolder() = folder; }

// The folder is copied here, so SetShaderCacheFolder must run before the cache is made; a later
// call does not reach it. The driver queries need a current context.
ShaderBinaryCache::ShaderBinaryCache() : folder_(CacheFolder()) {
  if (folder_.empty() || !DriverKeepsBinaries()) return;
  driverDigest_ = kFnvOffset;
  // A driver update that changes one of these strings changes the digest and with it every file
  // name, so binaries from the old driver are no longer looked up.
  for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
    MixText(driverDigest_, reinterpret_cast<const char*>(glGetString(what)));
  }
  usable_ = true;
}

fs::path ShaderBinaryCache::FileFor(const char* name, const std::vector<const char*>& sources) const {
  uint64_t digest = driverDigest_;
  // Editing a source, or reordering the sources, leads to a different file name; the old file
  // stays in the folder unused.
  for (const char* source : sources) MixText(digest, source);
  return folder_ / (std::string(name) + "-" + engine::FormatHash(digest) + ".bin");
}

bool ShaderBinaryCache::Load(const fs::path& file, unsigned program) const {
  if (!usable_) return false;
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  // Checked before the buffer is allocated, so a damaged file cannot ask for a huge one. A file
  // holding just the header is refused too.
  if (ec || size <= kHeaderBytes || size > kHeaderBytes + kMaxBinaryBytes) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  uint32_t format = 0, length = 0;
  uint64_t checksum = 0;
  // Copied out rather than read through a cast pointer, since the 8-byte checksum sits at offset
  // 12, which is not a multiple of 8.
  std::memcpy(&format, bytes.data() + kFormatAt, sizeof format);
  std::memcpy(&length, bytes.data() + kLengthAt, sizeof length);
  std::memcpy(&checksum, bytes.data() + kChecksumAt, sizeof checksum);
  // The stored length must match the file exactly: a 120-byte file has to say 100. This also keeps
  // the checksum loop inside the buffer.
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || length != size - kHeaderBytes) return false;
  uint64_t actual = kFnvOffset;
  Mix(actual, bytes.data() + kHeaderBytes, length);
  if (actual != checksum) return false;
  glProgramBinary(program, format, bytes.data() + kHeaderBytes, static_cast<GLsizei>(length));
  // The driver may still turn down a binary that passed the checks; the link status tells, and
  // false sends the caller to compiling.
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // A refused binary leaves an error behind on some drivers; the compile that follows starts clean.
  while (glGetError() != GL_NO_ERROR) {
  }
  return ok == GL_TRUE;
}

void ShaderBinaryCache::PrepareToKeep(unsigned program) const {
  // The hint takes effect at the next link, so it has to be set before the program is linked.
  if (usable_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ShaderBinaryCache::Keep(const fs::path& file, unsigned program) const {
  if (!usable_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinaryBytes) return;
  std::string bytes(kHeaderBytes + static_cast<size_t>(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, bytes.data() + kHeaderBytes);
  if (written <= 0 || written > length) return;
  // Cut to what the driver really wrote, so that the length field and the file size agree when
  // Load compares them.
  bytes.resize(kHeaderBytes + static_cast<size_t>(written));
  const uint32_t format32 = format, length32 = static_cast<uint32_t>(written);
  uint64_t checksum = kFnvOffset;
  Mix(checksum, bytes.data() + kHeaderBytes, length32);
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  std::memcpy(bytes.data() + kFormatAt, &format32, sizeof format32);
  std::memcpy(bytes.data() + kLengthAt, &length32, sizeof length32);
  std::memcpy(bytes.data() + kChecksumAt, &checksum, sizeof checksum);
  std::error_code ec;
  // Returns false for a folder that already exists, so the error code is tested instead.
  fs::create_directories(folder_, ec);
  std::string ignored;  // only a saving: the next start compiles again
  // Skipping the flush saves time at start-up; a file left incomplete by a crash fails Load's
  // length or checksum test and is compiled afresh.
  if (!ec) engine::WriteFileAtomically(file, bytes, ignored, engine::FileFlush::Skipped);
}

}  // namespace render
