/*
 * Writes JSON values into C++ fields through type descriptions. LoadFields matches an object's
 * keys to a list of fields and hands each value to LoadField, which switches on the kind of the
 * type; lists and records lead back into these two, so nested data loads by recursion. A simple
 * value is read into a local, checked, and stored only when valid, so a bad one is reported and
 * the field keeps what it had. The FieldLoadContext collects errors, supplies the project's
 * layers, finds assets, and takes object references to be filled later.
 */
#include "engine/content/field_loader.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>

#include "engine/content/suggestion.h"
#include "engine/math/math.h"

namespace engine {

namespace {

std::string Got(JsonView json) { return ", got " + json.Describe(); }

// Leaves `out` alone on failure.
bool ReadFloat(JsonView json, float& out) {
  if (!json.isNumber()) return false;
  double d = json.asDouble();
  // A JSON number is read as a double, and 1e39 is a good double but too large for a float.
  // Checking before the cast avoids an out-of-range conversion; loss of precision is accepted.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

// An array of exactly `count` numbers.
bool ReadFloats(JsonView json, size_t count, float* out) {
  // When a later number is bad, the earlier ones are already written to `out`. Callers therefore
  // pass a local array and copy it to the field only on success.
  if (!json.isArray() || json.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!ReadFloat(json[i], out[i])) return false;
  }
  return true;
}

std::string NumbersExpected(size_t count) { return "expected an array of " + std::to_string(count) + " numbers"; }

// Every number of the value within the range; otherwise the error names the range.
bool InRange(const float* numbers, size_t count, const FieldRange* range, JsonView json, const std::string& where,
             FieldLoadContext& context) {
  // No range means no limit. Otherwise the first number outside ends the check, so a vector with
  // several bad parts gives one error that shows the whole value.
  if (!range) return true;
  for (size_t i = 0; i < count; ++i) {
    if (!range->Contains(numbers[i])) {
      context.Error(where, std::string(count == 1 ? "expected a number " : "expected numbers ") + DescribeRange(*range) + Got(json));
      return false;
    }
  }
  return true;
}

// Gives 0 to 15, or -1 for any other character, which the caller must test before using the
// result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#ff8000" gives red 255/255 = 1, green 128/255, about 0.5, and blue 0; alpha keeps its starting
// 1 because no fourth pair is given.
bool ReadHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Steps over pairs at 1, 3, 5 and, with alpha, 7. The length check above, 7 or 9 characters,
  // keeps both the second digit of a pair and the channel index within bounds.
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string EnumValues(const EnumDesc& desc) {
  std::string list;
  for (const EnumValue& v : desc.values) list += (list.empty() ? "" : ", ") + v.name;
  return list;
}

void LoadInt(void* value, JsonView json, const std::string& where, FieldLoadContext& context, const FieldRange* range) {
  int64_t number = 0;
  // Three checks give three messages: not an integer at all, too large for 32 bits, and outside
  // the field's own range.
  if (!json.isInteger()) {
    context.Error(where, "expected an integer" + Got(json));
    return;
  }
  if (!json.asInt64(number) || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    context.Error(where, "expected an integer from -2147483648 to 2147483647" + Got(json));
    return;
  }
  // A double holds every 32-bit integer exactly, so the comparison loses nothing.
  if (range && !range->Contains(static_cast<double>(number))) {
    context.Error(where, "expected an integer " + DescribeRange(*range) + Got(json));
    return;
  }
  *static_cast<int*>(value) = static_cast<int>(number);
}

void LoadColor(void* value, JsonView json, const std::string& where, FieldLoadContext& context) {
  Color color;
  if (json.isString()) {
    if (!ReadHexColor(json.asString(), color)) {
      context.Error(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"" + Got(json));
      return;
    }
  } else {
    // Alpha starts at 1, so [r, g, b] is opaque. A value that is not an array counts as 0 items
    // and falls into the same error as a wrong length.
    float c[4] = {0, 0, 0, 1};
    size_t count = json.isArray() ? json.size() : 0;
    if ((count != 3 && count != 4) || !ReadFloats(json, count, c)) {
      context.Error(where, "expected a colour: [r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb\"" + Got(json));
      return;
    }
    // Only negative channels are refused. Values above 1 pass, so colours brighter than full can
    // be written in the array form, though not in hex.
    for (size_t i = 0; i < count; ++i) {
      if (c[i] < 0) {
        context.Error(where, "colour channels are 0 or more (1 is full)" + Got(json));
        return;
      }
    }
    color = Color(c[0], c[1], c[2], c[3]);
  }
  *static_cast<Color*>(value) = color;
}

void LoadEnum(const EnumDesc& desc, void* value, JsonView json, const std::string& where, FieldLoadContext& context) {
  int number = 0;
  if (json.isString()) {
    std::string name = json.asString();
    if (!desc.FromName(name, number)) {
      std::vector<std::string> names;
      for (const EnumValue& v : desc.values) names.push_back(v.name);
      context.Error(where, "unknown " + desc.typeName + " \"" + name + "\"" + DidYouMean(name, names) +
                               "; expected one of " + EnumValues(desc));
      return;
    }
  } else {
    int64_t wide = 0;
    // The limits of int are checked before the cast; otherwise 4294967296 could wrap to 0 and pass
    // as a listed value.
    if (!json.isInteger() || !json.asInt64(wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max() || !desc.Contains(static_cast<int>(wide))) {
      context.Error(where, "expected a " + desc.typeName + " (" + EnumValues(desc) + ", by name or number)" + Got(json));
      return;
    }
    number = static_cast<int>(wide);
  }
  // The description does the writing, since the C++ type of the enum, and so its size, is not
  // known here.
  desc.set(value, number);
}

void LoadMask(void* value, JsonView json, const std::string& where, FieldLoadContext& context) {
  if (json.isInteger()) {
    int64_t wide = 0;
    // Both ways of writing 32 bits are accepted: -1 and 4294967295 each mean all layers, and both
    // end up as the same stored value.
    if (!json.asInt64(wide) || wide < std::numeric_limits<int32_t>::min() ||
        wide > std::numeric_limits<uint32_t>::max()) {
      context.Error(where, "expected a layer mask of 32 bits" + Got(json));
      return;
    }
    static_cast<LayerMask*>(value)->value = static_cast<int>(static_cast<uint32_t>(wide & 0xffffffff));
    return;
  }
  if (!json.isArray()) {
    context.Error(where, "expected a layer mask: a number or a list of layer names" + Got(json));
    return;
  }
  const ProjectSettings& project = context.project();
  // Unnamed layer slots are left out of the names used for hints.
  std::vector<std::string> known;
  for (const std::string& name : project.layers) {
    if (!name.empty()) known.push_back(name);
  }
  // Bits gather in a local while the loop goes on past bad names, so each is reported, and the
  // field changes only if all were good. Layers 0 and 3 give 1 | 8 = 9; an empty list gives 0, no
  // layers.
  uint32_t mask = 0;
  bool ok = true;
  for (size_t i = 0; i < json.size(); ++i) {
    JsonView item = json[i];
    std::string itemWhere = where + "[" + std::to_string(i) + "]";
    if (!item.isString()) {
      context.Error(itemWhere, "expected a layer name" + Got(item));
      ok = false;
      continue;
    }
    std::string name = item.asString();
    int layer = project.NameToLayer(name);
    if (layer < 0) {
      context.Error(itemWhere, "unknown layer \"" + name + "\"" + DidYouMean(name, known));
      ok = false;
      continue;
    }
    // The shift is unsigned because layer 31 uses the top bit, which a signed 1 could not be
    // relied on to reach.
    mask |= 1u << layer;
  }
  if (ok) static_cast<LayerMask*>(value)->value = static_cast<int>(mask);
}

void LoadObjectRef(const RefDesc& ref, void* value, JsonView json, const std::string& where, FieldLoadContext& context) {
  // Ref<T> adds nothing to RefBase, so every reference field is reached through its base.
  auto& slot = *static_cast<RefBase*>(value);
  // Null takes effect at once and clears a reference the field already had. A path or template
  // name only goes on the context's list, so the slot keeps its old value until references are
  // resolved. The template form must have that single key; anything beside it is an error.
  if (json.isNull()) {
    slot.Reset();
  } else if (json.isString()) {
    context.DeferPath(slot, ref, json.asString(), where);
  } else if (json.isObject() && json.size() == 1 && json.Find("template").isString()) {
    context.DeferTemplate(slot, ref, json.Find("template").asString(), where);
  } else {
    context.Error(where, std::string("expected a reference to a ") + ref.typeName +
                             ": null, an object path or {\"template\": name}" + Got(json));
  }
}

void LoadAssetRef(const AssetDesc& kind, void* value, JsonView json, const std::string& where, FieldLoadContext& context) {
  auto& slot = *static_cast<AssetRefBase*>(value);
  if (json.isNull()) {
    slot.SetAsset(nullptr);
  } else if (json.isString()) {
    // Assets are looked up during the load, unlike object references. If none is found, the slot
    // keeps what it had, and `where` lets the lookup report the place.
    if (std::shared_ptr<Asset> asset = context.FindAsset(kind, json.asString(), where)) slot.SetAsset(std::move(asset));
  } else {
    context.Error(where, std::string("expected the name of a ") + kind.typeName + " asset or null" + Got(json));
  }
}

void LoadList(const TypeDesc& type, void* value, JsonView json, const std::string& where, FieldLoadContext& context,
              const FieldRange* range) {
  const ListDesc& list = *type.list;
  if (!json.isArray()) {
    context.Error(where, "expected an array (" + type.name + ")" + Got(json));
    return;
  }
  // A negative fixedSize means the list may have any length.
  if (list.fixedSize >= 0 && json.size() != static_cast<size_t>(list.fixedSize)) {
    context.Error(where, "expected exactly " + std::to_string(list.fixedSize) + " items, got " +
                             std::to_string(json.size()));
    return;
  }
  // Sized once before any element loads: deferred references point into the elements.
  if (!list.resize(value, json.size())) {
    context.Error(where, "cannot hold " + std::to_string(json.size()) + " items");
    return;
  }
  // Items load independently: a bad one is reported as, say, "points[2]" and the others still
  // load. The field's range is passed down, so it limits the items, not the length.
  for (size_t i = 0; i < json.size(); ++i) {
    LoadField(*list.element, list.at(value, i), json[i], where + "[" + std::to_string(i) + "]", context, range);
  }
}

}  // namespace

std::string FieldPath(const std::string& where, std::string_view field) {
  // At the top level of an asset `where` is empty, and the field's name stands alone, without a
  // leading dot.
  if (where.empty()) return std::string(field);
  std::string path;
  path.reserve(where.size() + 1 + field.size());
  path.append(where).append(1, '.').append(field);
  return path;
}

// Nine significant digits are enough to tell any two floats apart, while short values stay short:
// "from 0 to 1". Two such numbers fit well within the buffer.
std::string DescribeRange(const FieldRange& range) {
  char text[96];
  std::snprintf(text, sizeof text, "from %.9g to %.9g", range.min, range.max);
  return text;
}

// The pointer must refer to an object of exactly the type that `type` describes, because the casts
// below take it on trust from the kind. Success is not returned; a caller that needs to know
// compares the number of errors before and after.
void LoadField(const TypeDesc& type, void* value, JsonView json, const std::string& where, FieldLoadContext& context,
               const FieldRange* range) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!json.isBool()) return context.Error(where, "expected true or false" + Got(json));
      *static_cast<bool*>(value) = json.asBool();
      return;
    case FieldKind::Int:
      return LoadInt(value, json, where, context, range);
    case FieldKind::Float: {
      float f = 0;
      if (!ReadFloat(json, f)) {
        // A number that is too large gets a message of its own, since "expected a number" would be
        // puzzling for 1e39.
        return context.Error(where, std::string(json.isNumber() ? "number out of range for a float" : "expected a number") + Got(json));
      }
      if (!InRange(&f, 1, range, json, where, context)) return;
      *static_cast<float*>(value) = f;
      return;
    }
    case FieldKind::String:
      if (!json.isString()) return context.Error(where, "expected a text in quotes" + Got(json));
      *static_cast<std::string*>(value) = json.asString();
      return;
    case FieldKind::Vec2: {
      float v[2];
      if (!ReadFloats(json, 2, v)) return context.Error(where, NumbersExpected(2) + " [x, y]" + Got(json));
      if (!InRange(v, 2, range, json, where, context)) return;
      *static_cast<Vector2*>(value) = Vector2(v[0], v[1]);
      return;
    }
    case FieldKind::Vec3: {
      float v[3];
      if (!ReadFloats(json, 3, v)) return context.Error(where, NumbersExpected(3) + " [x, y, z]" + Got(json));
      if (!InRange(v, 3, range, json, where, context)) return;
      *static_cast<Vector3*>(value) = Vector3(v[0], v[1], v[2]);
      return;
    }
    case FieldKind::Vec4: {
      float v[4];
      if (!ReadFloats(json, 4, v)) return context.Error(where, NumbersExpected(4) + " [x, y, z, w]" + Got(json));
      if (!InRange(v, 4, range, json, where, context)) return;
      *static_cast<Vector4*>(value) = Vector4(v[0], v[1], v[2], v[3]);
      return;
    }
    case FieldKind::Quat: {
      // Written as three angles in degrees, stored as a quaternion. The field's range is not
      // applied here.
      float v[3];
      if (!ReadFloats(json, 3, v)) {
        return context.Error(where, "expected a rotation as Euler degrees [x, y, z]" + Got(json));
      }
      *static_cast<Quaternion*>(value) = math::Euler(v[0], v[1], v[2]);
      return;
    }
    case FieldKind::Rgba:
      return LoadColor(value, json, where, context);
    case FieldKind::Enum:
      return LoadEnum(*type.enumDesc, value, json, where, context);
    case FieldKind::Mask:
      return LoadMask(value, json, where, context);
    case FieldKind::ObjectRef:
      return LoadObjectRef(*type.ref, value, json, where, context);
    case FieldKind::AssetRef:
      return LoadAssetRef(*type.asset, value, json, where, context);
    case FieldKind::List:
      return LoadList(type, value, json, where, context, range);
    case FieldKind::Record:
      if (!json.isObject()) {
        return context.Error(where, "expected an object with the fields of " + type.name + Got(json));
      }
      // The entries are made for this one record, so their value pointers lead into it. The outer
      // range is not passed on; fields inside a record bring their own.
      return LoadFields(ListRecordFields(type, value), json, where, context);
  }
}

// Goes by the keys in the JSON, not by the list of fields, so a field that is not mentioned keeps
// its present value. A bad key is reported and skipped, and the rest still load.
void LoadFields(const std::vector<FieldEntry>& fields, JsonView object, const std::string& where,
                FieldLoadContext& context, const std::vector<std::string_view>& ignore) {
  if (!object.isObject()) {
    context.Error(where, "expected an object of fields" + Got(object));
    return;
  }
  for (const auto& [key, value] : object.Members()) {
    bool ignored = false;
    // Skips keys the caller has dealt with, such as the "type" of a component, which would
    // otherwise be reported as unknown.
    for (std::string_view skip : ignore) ignored = ignored || key == skip;
    if (ignored) continue;
    const FieldEntry* field = nullptr;
    for (const FieldEntry& f : fields) {
      if (key == f.name) {
        field = &f;
        break;
      }
    }
    if (!field) {
      std::vector<std::string> names;
      for (const FieldEntry& f : fields) {
        // State fields are not offered as hints, because following one would only lead to the next
        // error.
        if (!(f.flags & kFieldState)) names.emplace_back(f.name);
      }
      context.Error(where, "unknown field \"" + key + "\"" + DidYouMean(key, names));
      continue;
    }
    if (field->flags & kFieldState) {
      context.Error(FieldPath(where, key), "\"" + key + "\" is run-time state, not set by content");
      continue;
    }
    // The range is passed as a pointer into the caller's list of fields, which lives through the
    // call; null stands for a field without one.
    LoadField(*field->type, field->value, value, FieldPath(where, key), context, field->range ? &*field->range : nullptr);
  }
}

}  // namespace engine
