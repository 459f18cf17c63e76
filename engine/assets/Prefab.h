#pragma once
// Prefab: a handle to a parsed and checked prefab document (assets/prefabs/<Name>.json), the
// resource template that engine::Instantiate creates objects from. Get one with
// Resources::LoadPrefab("Bullet") or through a field ({"asset": "Bullet"}). Handles are cheap to
// copy; the document they share stays alive as long as any handle does. A null handle (missing
// or malformed prefab) tests false.

#include <memory>
#include <string>

namespace engine {

namespace detail {
struct PrefabAsset;
}

class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const detail::PrefabAsset> asset) : asset_(std::move(asset)) {}

    // False for a null handle, and for a prefab whose loading failed.
    explicit operator bool() const;
    // The asset name ("Bullet"); empty for a null handle.
    const std::string& name() const;
    // Handles are equal when they share the same loaded document.
    bool operator==(const Prefab& other) const { return asset_ == other.asset_; }

    const detail::PrefabAsset* asset() const { return asset_.get(); }

private:
    std::shared_ptr<const detail::PrefabAsset> asset_;
};

}  // namespace engine
