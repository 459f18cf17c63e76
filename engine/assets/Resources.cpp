/*
 * Loads JSON assets by name and remembers the outcome per type and name. A request goes through
 * the cache first; on a miss, ReadFolderAsset turns folder and name into a path, parses the file
 * and hands the document to the type's reader. The caller then stores either the object or the
 * error text, so a failed asset is not read again from that cache.
 */
#include "engine/assets/Resources.h"

#include "engine/core/JsonReading.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<const void> ResourceCache::Find(std::type_index type, std::string_view name) const {
    // The type is part of the key, so a sound and an animator can both be called "Cat" without
    // clashing.
    auto it = objects_.find(std::make_pair(type, std::string(name)));
    return it == objects_.end() ? nullptr : it->second;
}

void ResourceCache::Store(std::type_index type, std::string name, std::shared_ptr<const void> object) {
    objects_[{type, std::move(name)}] = std::move(object);
}

bool ResourceCache::HasFailed(std::type_index type, std::string_view name) const {
    return failed_.count(std::make_pair(type, std::string(name))) > 0;
}

void ResourceCache::MarkFailed(std::type_index type, std::string name, std::string error) {
    failed_[{type, std::move(name)}] = std::move(error);
}

// The pointer leads into the map's own entry, so it must not outlive the cache; TryLoad copies the
// text at once.
const std::string* ResourceCache::FailureOf(std::type_index type, std::string_view name) const {
    auto it = failed_.find(std::make_pair(type, std::string(name)));
    return it == failed_.end() ? nullptr : &it->second;
}

std::optional<std::string> ResourceCache::NameOf(std::type_index type, const void* object) const {
    // Objects are keyed by name, so the reverse lookup walks the whole map and compares addresses.
    for (const auto& [key, stored] : objects_)
        if (key.first == type && stored.get() == object) return key.second;
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view folder, std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::filesystem::path relative(std::string(name) + ".json");
    if (relative.is_absolute()) return std::nullopt;
    // Whole path parts are compared: "../x" splits into ".." and "x.json" and is refused, while
    // "a..b" is a single part and passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return Runtime::Current().assetsDir() / std::string(folder) / relative;
}

std::string Resources::DisplayPath(const std::filesystem::path& file) {
    return file.string();
}

std::string Resources::DisplayPathOf(std::string_view folder, std::string_view name) {
    const std::optional<std::filesystem::path> path = PathOf(folder, name);
    return path ? DisplayPath(*path) : std::string(name);
}

std::optional<nlohmann::json> Resources::ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json json;
    std::string why;
    if (!engine::ReadJsonFile(file, json, why)) {
        error = DisplayPath(file) + ": " + why;
        return std::nullopt;
    }
    return json;
}

bool Resources::Exists(std::string_view folder, std::string_view name) {
    auto path = PathOf(folder, name);
    return path && std::filesystem::exists(*path);
}

void Resources::LogLoadFailure(std::string_view kind, std::string_view name, const std::string& error) {
    Debug::LogError("Resources: cannot load " + std::string(kind) + " asset '" + std::string(name) +
                    "': " + error);
}

namespace detail {

std::shared_ptr<const void> ReadFolderAsset(std::string_view folder, std::string_view name,
                                            FolderAssetReader read, std::string& error) {
    std::optional<std::filesystem::path> path = Resources::PathOf(folder, name);
    if (!path) {
        error = "'" + std::string(name) + "' is not a valid asset name";
        return nullptr;
    }
    // On failure the error already starts with the file's path, so it is passed on as it is; only
    // a reader's own message gets the path added below.
    std::optional<nlohmann::json> json = Resources::ReadJsonFile(*path, error);
    if (!json) return nullptr;
    AssetContext context{std::string(name), *path};
    std::shared_ptr<const void> object = read(*json, context, error);
    if (!object)
        error =
            Resources::DisplayPath(*path) + ": " + (error.empty() ? "the asset could not be read" : error);
    return object;
}

}  // namespace detail

}  // namespace engine
