#include <gtest/gtest.h>

#include <set>

#include "engine/core/type_registry.h"
#include "engine/core/unranged_fields.h"
#include "engine/reflect/field_list.h"
#include "engine/register_engine_types.h"
#include "framework/register_framework_types.h"
#include "game/register_game_types.h"

namespace {

using namespace engine;

// Every type content may name must be loadable from content: its fields need distinct names, and
// none may be called "type", which names the component or asset itself in a content file.
TEST(RegisteredTypes, EveryFieldCanBeWrittenInContent) {
  TypeRegistry& registry = TypeRegistry::Global();
  RegisterEngineTypes(registry);
  fw::RegisterFrameworkTypes(registry);
  game::RegisterGameTypes(registry);
  ASSERT_FALSE(registry.ComponentNames().empty());

  auto check = [](const std::string& typeName, const std::vector<FieldEntry>& fields) {
    std::set<std::string> seen;
    for (const FieldEntry& f : fields) {
      EXPECT_NE(std::string(f.name), "type") << typeName << " declares a field named \"type\"";
      EXPECT_TRUE(seen.insert(f.name).second) << typeName << " declares \"" << f.name << "\" twice";
    }
  };
  for (const std::string& name : registry.ComponentNames()) {
    auto component = registry.CreateComponent(name);
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(std::string(component->TypeName()), name) << "registered under another name than its own";
    EXPECT_EQ(std::string(component->CreateSameType()->TypeName()), name);
    check(name, ListFields(*component));
  }
  for (const std::string& name : registry.AssetNames()) {
    auto asset = registry.CreateAsset(name);
    ASSERT_NE(asset, nullptr) << name;
    EXPECT_EQ(std::string(asset->TypeName()), name);
    check(name, ListFields(*asset));
  }
}

// A number content can set without a declared range is a number a typo or a hostile file can set
// to anything; the loader refuses numbers outside the range, so every one needs it.
TEST(RegisteredTypes, EveryNumberContentCanSetDeclaresItsRange) {
  TypeRegistry& registry = TypeRegistry::Global();
  RegisterEngineTypes(registry);
  game::RegisterGameTypes(registry);
  for (const std::string& field : UnrangedNumberFields(registry)) {
    ADD_FAILURE() << field << " is a number content can set, declared without a range (v(name, field, Range(min, max)))";
  }
}

}  // namespace
