/*
 * Makes components and assets from their type names by calling the maker function stored under
 * each name, and answers which names are known.
 */
#include "engine/core/type_registry.h"

namespace engine {

// Built on the first call, so it can already be used while other statics are being initialised.
TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

// An unknown name gives null rather than an error, so callers must check; the caller owns the
// result.
std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view typeName) const {
  auto it = components_.find(typeName);
  return it == components_.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view typeName) const {
  auto it = assets_.find(typeName);
  return it == assets_.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view typeName) const { return components_.count(typeName) > 0; }

bool TypeRegistry::HasAsset(std::string_view typeName) const { return assets_.count(typeName) > 0; }

std::vector<std::string> TypeRegistry::ComponentNames() const {
  std::vector<std::string> names;
  for (const auto& [name, make] : components_) names.push_back(name);
  return names;
}

std::vector<std::string> TypeRegistry::AssetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, make] : assets_) names.push_back(name);
  return names;
}

// Empty when no folder is stored for the type.
std::string TypeRegistry::AssetFolder(std::string_view typeName) const {
  auto it = assetFolders_.find(typeName);
  return it == assetFolders_.end() ? std::string() : it->second;
}

}  // namespace engine
