#pragma once

// Content files are untrusted: a file is read only when it is a regular file of at most
// kMaxContentFileBytes, and its text is parsed only when no bracket nests deeper than
// kMaxJsonDepth, so a hostile file can neither exhaust memory nor the stack. Syntax problems are
// reported with the line (and column) where they were found.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

inline constexpr std::uintmax_t kMaxContentFileBytes = 8u * 1024u * 1024u;
inline constexpr int kMaxJsonDepth = 64;

// A read-only look at one value of a parsed document; valid while the document lives. A view of
// nothing (a missing member) is false and answers false to every is...() test.
class JsonView {
public:
  JsonView() = default;

  explicit operator bool() const { return node_ != nullptr; }
  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  bool isInteger() const;  // written without a fraction or exponent
  bool isString() const;
  bool isArray() const;
  bool isObject() const;

  bool asBool() const;
  double asDouble() const;
  // False when the integer does not fit 64 signed bits.
  bool asInt64(int64_t& out) const;
  std::string asString() const;

  // Arrays and objects: the number of items or members.
  size_t size() const;
  JsonView operator[](size_t index) const;
  // An object's member, or a view of nothing.
  JsonView Find(std::string_view key) const;
  // An object's members in the order the file writes them.
  std::vector<std::pair<std::string, JsonView>> Members() const;

  // The value as messages quote it: "two", 2.5, [1, 2] (long values are cut short).
  std::string Describe() const;

private:
  friend class JsonDocument;
  explicit JsonView(const void* node) : node_(node) {}
  const void* node_ = nullptr;
};

class JsonDocument {
public:
  ~JsonDocument();
  JsonView root() const;

private:
  friend std::unique_ptr<JsonDocument> ParseJson(std::string_view, const std::string&, std::vector<ContentError>&);
  struct Data;
  JsonDocument();
  std::unique_ptr<Data> data_;
};

// Parses `text`; problems go to `errors` as coming from `file` (the name users see), and the result
// is then null.
std::unique_ptr<JsonDocument> ParseJson(std::string_view text, const std::string& file,
                                        std::vector<ContentError>& errors);

// Reads and parses a file within the limits above.
std::unique_ptr<JsonDocument> ReadJsonFile(const std::filesystem::path& path, const std::string& file,
                                           std::vector<ContentError>& errors);

}  // namespace engine
