#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {

// The component and asset types content may name. Each layer registers its own types in one
// function (RegisterEngineTypes, game::RegisterGameTypes, ...) called at start-up.
class TypeRegistry {
public:
  static TypeRegistry& Global();

  template <class T>
  void AddComponent() {
    components_[T::kTypeName] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  }
  template <class T>
  void AddAsset() {
    assets_[T::kTypeName] = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
    assetFolders_[T::kTypeName] = T::kAssetFolder;
  }

  std::unique_ptr<Component> CreateComponent(std::string_view typeName) const;
  std::unique_ptr<Asset> CreateAsset(std::string_view typeName) const;
  bool HasComponent(std::string_view typeName) const;
  bool HasAsset(std::string_view typeName) const;
  std::vector<std::string> ComponentNames() const;
  std::vector<std::string> AssetNames() const;
  // The folder under content/ where assets of the type live ("animation"); empty for no such type.
  std::string AssetFolder(std::string_view typeName) const;

private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> components_;
  std::map<std::string, std::function<std::unique_ptr<Asset>()>, std::less<>> assets_;
  std::map<std::string, std::string, std::less<>> assetFolders_;
};

}  // namespace engine
