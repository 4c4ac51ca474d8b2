#include "engine/content/json_file.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/plain_json_reader.h"
#include "engine/files/whole_file.h"

namespace engine {

namespace {

// Keeps the members of an object in the order the file writes them, so problems are reported in
// reading order.
using Json = nlohmann::ordered_json;

const Json& Node(const void* node) { return *static_cast<const Json*>(node); }

struct Position {
  int line = 1;
  int column = 1;
};

Position PositionOf(std::string_view text, size_t offset) {
  Position p;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// What reads a document walks it one call per level, so a document may nest no deeper than
// kMaxJsonDepth. The builder stops the parse where it would; this finds the line, and also says
// whether a text the parser refused would have nested too deep further on, which is the problem
// reported then. Returns the line where the text first nests deeper than kMaxJsonDepth, or 0.
int LineTooDeep(std::string_view text) {
  int depth = 0;
  int line = 1;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth) return line;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return 0;
}

// Builds the document as the parser reads it, and notes every key written twice in one object: a
// second value would silently replace the first. Each object's keys are indexed as they come, so
// the whole file is read in one pass, whatever the number of objects or of keys in one.
class TreeBuilder {
public:
  explicit TreeBuilder(Json& root) : root_(root) {}

  std::vector<std::string> duplicates;
  size_t errorByte = 0;
  std::string errorText;

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const std::string&) { return Put(Json(value)); }
  bool string(std::string& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
  bool start_object(size_t) {
    if (open_.size() >= kMaxJsonDepth) return TooDeep();
    Json* object = Place(Json(Json::value_t::object));
    open_.push_back({object, {}, nullptr});
    return true;
  }
  bool key(std::string& name) {
    Open& object = open_.back();
    auto& members = static_cast<Members&>(object.value->get_ref<Json::object_t&>());
    if (std::optional<size_t> known = IndexOf(object, members, name)) {
      duplicates.push_back(name);
      object.slot = &members[*known].second;  // the last value written stands
      *object.slot = Json();
      return true;
    }
    if (!object.keys.empty() || members.size() + 1 == kIndexedFrom) {
      if (object.keys.empty()) {
        for (size_t i = 0; i < members.size(); ++i) object.keys.emplace(members[i].first, i);
      }
      object.keys.emplace(name, members.size());
    }
    if (members.size() == members.capacity()) Grow(members);
    members.emplace_back(std::move(name), Json());
    object.slot = &members.back().second;
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(size_t) {
    if (open_.size() >= kMaxJsonDepth) return TooDeep();
    Json* array = Place(Json(Json::value_t::array));
    open_.push_back({array, {}, nullptr});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception& error) {
    errorByte = byte;
    errorText = error.what();
    return false;
  }

private:
  // An ordered object is a vector of members underneath: appended to directly, once its key is
  // known to be new, instead of searched through on every insertion.
  using Members = std::vector<std::pair<const std::string, Json>>;
  // An object's keys are compared one by one while it has few, as most have; from kIndexedFrom
  // members on they are indexed, so an object with thousands of keys still reads in one pass.
  static constexpr size_t kIndexedFrom = 16;
  struct Open {
    Json* value;
    std::unordered_map<std::string, size_t> keys;  // objects of kIndexedFrom members or more: index by key
    Json* slot;                                    // objects only: where the next value goes
  };

  static std::optional<size_t> IndexOf(const Open& object, const Members& members, const std::string& name) {
    if (!object.keys.empty()) {
      auto known = object.keys.find(name);
      return known == object.keys.end() ? std::nullopt : std::optional<size_t>(known->second);
    }
    for (size_t i = 0; i < members.size(); ++i) {
      if (members[i].first == name) return i;
    }
    return std::nullopt;
  }

  // A member's key is const, so the vector would grow by copying every member, each value with
  // all it holds; grown here instead, the values move and only the short keys are copied.
  static void Grow(Members& members) {
    Members grown;
    grown.reserve(std::max<size_t>(8, members.capacity() * 2));
    for (auto& member : members) grown.emplace_back(member.first, std::move(member.second));
    members.swap(grown);
  }

  // Stops the parse; ParseJson then finds the line.
  static bool TooDeep() { return false; }

  // Where a value goes: the member whose key was just read, the end of the open array, or the root.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Open& parent = open_.back();
    if (parent.value->is_array()) {
      parent.value->get_ref<Json::array_t&>().push_back(std::move(value));
      return &parent.value->get_ref<Json::array_t&>().back();
    }
    *parent.slot = std::move(value);
    return parent.slot;
  }
  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }

  Json& root_;
  std::vector<Open> open_;
};

// "parse error at line 3, column 5: syntax error while parsing object - unexpected '}'" -> the
// part after the position, which we report ourselves.
std::string ParseErrorText(const char* what) {
  std::string text = what;
  size_t column = text.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : text.find(": ", column);
  if (colon != std::string::npos) return text.substr(colon + 2);
  size_t bracket = text.find("] ");
  return bracket == std::string::npos ? text : text.substr(bracket + 2);
}

}  // namespace

// --- JsonView ------------------------------------------------------------------------------------

bool JsonView::isNull() const { return node_ && Node(node_).is_null(); }
bool JsonView::isBool() const { return node_ && Node(node_).is_boolean(); }
bool JsonView::isNumber() const { return node_ && Node(node_).is_number(); }
bool JsonView::isInteger() const { return node_ && Node(node_).is_number_integer(); }
bool JsonView::isString() const { return node_ && Node(node_).is_string(); }
bool JsonView::isArray() const { return node_ && Node(node_).is_array(); }
bool JsonView::isObject() const { return node_ && Node(node_).is_object(); }

bool JsonView::asBool() const { return isBool() && Node(node_).get<bool>(); }

double JsonView::asDouble() const { return isNumber() ? Node(node_).get<double>() : 0.0; }

bool JsonView::asInt64(int64_t& out) const {
  if (!isInteger()) return false;
  const Json& j = Node(node_);
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  out = j.get<int64_t>();
  return true;
}

std::string JsonView::asString() const { return isString() ? Node(node_).get<std::string>() : std::string(); }

size_t JsonView::size() const {
  return node_ && (Node(node_).is_array() || Node(node_).is_object()) ? Node(node_).size() : 0;
}

JsonView JsonView::operator[](size_t index) const {
  if (!isArray() || index >= Node(node_).size()) return JsonView();
  return JsonView(&Node(node_)[index]);
}

JsonView JsonView::Find(std::string_view key) const {
  if (!isObject()) return JsonView();
  const Json& j = Node(node_);
  auto it = j.find(key);
  return it == j.end() ? JsonView() : JsonView(&*it);
}

std::vector<std::pair<std::string, JsonView>> JsonView::Members() const {
  std::vector<std::pair<std::string, JsonView>> members;
  if (!isObject()) return members;
  members.reserve(Node(node_).size());
  for (const auto& [key, value] : Node(node_).items()) members.emplace_back(key, JsonView(&value));
  return members;
}

std::string JsonView::Describe() const {
  if (!node_) return "nothing";
  const Json& j = Node(node_);
  if (j.is_object()) return j.empty() ? "{}" : "an object";
  constexpr size_t kLongest = 40;
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
  return text;
}

// --- JsonDocument --------------------------------------------------------------------------------

struct JsonDocument::Data {
  Json root;
};

JsonDocument::JsonDocument() : data_(std::make_unique<Data>()) {}
JsonDocument::~JsonDocument() = default;
JsonView JsonDocument::root() const { return JsonView(&data_->root); }

std::unique_ptr<JsonDocument> ParseJson(std::string_view text, const std::string& file,
                                        std::vector<ContentError>& errors) {
  // A key written twice would silently lose its first value, so it is an error. The last value
  // stands, so the rest of the file still loads and reports its own problems.
  auto read = [&](std::unique_ptr<JsonDocument> document, const TreeBuilder& builder) {
    for (const std::string& key : builder.duplicates) {
      errors.push_back({file, "", "the key \"" + key + "\" appears twice in one object; the last one is used"});
    }
    return document;
  };
  {
    std::unique_ptr<JsonDocument> document(new JsonDocument());
    TreeBuilder builder(document->data_->root);
    if (ReadPlainJson(text, builder)) return read(std::move(document), builder);
  }
  // Not plain: the library's parser reads it from the start, and says what is wrong.
  auto tooDeep = [&](int line) {
    errors.push_back({file, "", "JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels", line});
    return nullptr;
  };
  std::unique_ptr<JsonDocument> document(new JsonDocument());
  TreeBuilder builder(document->data_->root);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
  } catch (const Json::exception& e) {
    if (int line = LineTooDeep(text)) return tooDeep(line);
    errors.push_back({file, "", std::string("JSON error: ") + ParseErrorText(e.what()), 1});
    return nullptr;
  }
  if (!parsed) {
    if (int line = LineTooDeep(text)) return tooDeep(line);
    // The byte counts from 1 and points just past the offending character.
    Position p = PositionOf(text, builder.errorByte > 0 ? builder.errorByte - 1 : 0);
    errors.push_back({file, "",
                      "JSON syntax error: " + ParseErrorText(builder.errorText.c_str()) + " (column " +
                          std::to_string(p.column) + ")",
                      p.line});
    return nullptr;
  }
  return read(std::move(document), builder);
}

std::unique_ptr<JsonDocument> ReadJsonFile(const std::filesystem::path& path, const std::string& file,
                                           std::vector<ContentError>& errors) {
  const WholeFile read = ReadWholeFile(path, kMaxContentFileBytes);
  const std::string limit = std::to_string(kMaxContentFileBytes / (1024 * 1024)) + " MiB";
  switch (read.status) {
    case WholeFile::Status::Read:
      return ParseJson(read.view(), file, errors);
    case WholeFile::Status::NotFound:
      errors.push_back({file, "", "file not found"});
      break;
    case WholeFile::Status::NotRegular:
      errors.push_back({file, "", "not a regular file"});
      break;
    case WholeFile::Status::TooLarge:
      errors.push_back({file, "", "file is " + std::to_string(read.fileBytes) + " bytes, more than the " + limit +
                                      " a content file may have"});
      break;
    case WholeFile::Status::CannotOpen:
      errors.push_back({file, "", "cannot open the file"});
      break;
    case WholeFile::Status::CannotRead:
      errors.push_back({file, "", "cannot read the file: " + read.reason});
      break;
    case WholeFile::Status::Changed:
      errors.push_back({file, "", "the file changed while it was read"});
      break;
  }
  return nullptr;
}

}  // namespace engine
