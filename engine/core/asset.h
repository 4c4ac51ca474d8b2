#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_visitor.h"

namespace engine {

// Shared, read-only content loaded by name: data assets (tables and lists), clips, materials, ...
// Each kind lives in its own folder under content/.
class Asset {
public:
  virtual ~Asset() = default;
  virtual const char* TypeName() const = 0;
  virtual void Fields(FieldVisitor& /*v*/) {}
  // After the fields are loaded: build lookup maps and other derived data.
  virtual void OnEnable() {}

  const std::string& assetName() const { return assetName_; }
  void SetAssetName(std::string name) { assetName_ = std::move(name); }

  // What the asset found wrong with its own fields while deriving its data in OnEnable (a recipe
  // that cannot be made, a key outside its clip), as "field: message" lines. The content loader
  // reports each against the asset's file, so the validator lists them; an asset made in code
  // keeps them here for its maker to read.
  const std::vector<std::string>& problems() const { return problems_; }
  void ReportProblem(std::string_view field, std::string_view message) {
    problems_.push_back(field.empty() ? std::string(message) : std::string(field) + ": " + std::string(message));
  }

protected:
  void ClearProblems() { problems_.clear(); }

private:
  std::string assetName_;
  std::vector<std::string> problems_;
};

#define UC_ASSET(Type, Base, folder)                                 \
public:                                                              \
  using Super = Base;                                                \
  static constexpr const char* kTypeName = #Type;                    \
  static constexpr const char* kAssetFolder = folder;                \
  const char* TypeName() const override { return kTypeName; }        \
                                                                     \
private:

// A data asset: a plain record of lists and tables, in content/data/.
class DataAsset : public Asset {
public:
  static constexpr const char* kAssetFolder = "data";
};

class AssetRefBase {
public:
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  void SetAsset(std::shared_ptr<Asset> asset) { asset_ = std::move(asset); }

protected:
  std::shared_ptr<Asset> asset_;
};

// A field that names an asset; every holder shares the one loaded asset.
template <class T>
class AssetRef : public AssetRefBase {
public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> asset) { asset_ = std::move(asset); }
  T* get() const { return static_cast<T*>(asset_.get()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static const TypeDesc* Desc() {
    static const AssetDesc asset{T::kAssetFolder, T::kTypeName,
                                 [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }};
    static const TypeDesc desc{FieldKind::AssetRef, std::string(T::kTypeName) + " asset",
                               &detail::CopyValue<AssetRef<T>>, nullptr, nullptr, &asset};
    return &desc;
  }
};

}  // namespace engine
