/*
 * Loads prefabs by name and shares one PrefabAsset among their handles. The Resources functions go
 * to the current Runtime's PrefabLibrary, where Place and Reference both end in Load. Reading one
 * prefab can lead to a request for another, so loading_ holds the chain of names in progress, and
 * an asset is entered in assets_ before its document exists.
 */
#include "engine/assets/PrefabLibrary.h"

#include <algorithm>

#include "engine/assets/DocumentReader.h"
#include "engine/assets/Resources.h"

namespace engine {

Prefab::operator bool() const {
    // A handle obtained while its prefab is still being read tests false until Load stores the
    // document.
    return asset_ && asset_->document;
}

const std::string& Prefab::name() const {
    static const std::string kNone;
    return asset_ ? asset_->name : kNone;
}

Prefab Resources::TryLoadPrefab(std::string_view name, std::string& error) {
    return Prefab(Runtime::Current().Get<detail::PrefabLibrary>().Reference(name, error));
}

// HasFailed has to be asked before the load, since the load itself records a new failure.
Prefab Resources::LoadPrefab(std::string_view name) {
    // A failure is logged by the load that finds it; later loads of the same name stay quiet.
    const bool failedBefore = Runtime::Current().Get<detail::PrefabLibrary>().HasFailed(name);
    std::string error;
    Prefab prefab = TryLoadPrefab(name, error);
    if (!prefab && !failedBefore && !error.empty()) LogLoadFailure("prefab", name, error);
    return prefab;
}

namespace detail {

bool PrefabLibrary::HasFailed(std::string_view name) const {
    return failures_.find(name) != failures_.end();
}

bool PrefabLibrary::IsLoading(std::string_view name) const {
    return std::find(loading_.begin(), loading_.end(), name) != loading_.end();
}

std::shared_ptr<const PrefabAsset> PrefabLibrary::Place(std::string_view name, std::string& error) {
    if (IsLoading(name)) {
        std::string chain;
        // The chain starts at the earlier occurrence of the name: with A, B and C being read,
        // placing B gives "B -> C -> B".
        for (auto it = std::find(loading_.begin(), loading_.end(), name); it != loading_.end(); ++it)
            chain += *it + " -> ";
        error = "it contains itself (" + chain + std::string(name) + ")";
        return nullptr;
    }
    return Load(name, error);
}

std::shared_ptr<const PrefabAsset> PrefabLibrary::Reference(std::string_view name, std::string& error) {
    return Load(name, error);
}

std::shared_ptr<PrefabAsset> PrefabLibrary::Load(std::string_view name, std::string& error) {
    // A recorded failure returns its first error text again without touching the file.
    if (auto failed = failures_.find(name); failed != failures_.end()) {
        error = failed->second;
        return nullptr;
    }
    if (auto found = assets_.find(name); found != assets_.end()) return found->second;

    std::optional<std::filesystem::path> path = Resources::PathOf("prefabs", name);
    if (!path) {
        error = "'" + std::string(name) + "' is not a valid prefab name";
        return nullptr;
    }
    auto asset = std::make_shared<PrefabAsset>();
    asset->name = std::string(name);
    asset->file = Resources::DisplayPath(*path);
    std::unique_ptr<Document> document;
    if (std::optional<nlohmann::json> json = Resources::ReadJsonFile(*path, error)) {
        // Must come before the read: a prefab that names itself in a field then finds this entry
        // instead of loading again without end.
        assets_[asset->name] = asset;
        loading_.push_back(asset->name);
        document = ReadPrefabDocument(*json, asset->file, error);
        loading_.pop_back();
    }
    if (!document) {
        // Handles given out during the read keep this asset alive, with its document still null.
        assets_.erase(asset->name);
        failures_[asset->name] = error;
        return nullptr;
    }
    asset->document = std::move(document);
    return asset;
}

}  // namespace detail
}  // namespace engine
