#pragma once
// Resources: assets loaded by name from the assets folder, cached per Runtime.
//
// Any data type becomes loadable by giving it two static members:
//     static constexpr std::string_view kAssetFolder = "animators";   // assets/animators/<name>.json
//     static std::shared_ptr<T> FromJson(const nlohmann::json& json, const AssetContext& context,
//                                        std::string& error);          // null + error when malformed
// Then Resources::Load<T>("Cat") reads assets/animators/Cat.json once per Runtime and hands out the
// same shared object afterwards. A missing or malformed asset returns null and logs one error that
// names the file and what is wrong; it is never a crash.
//
// Types without kAssetFolder are settings assets registered with ENGINE_REGISTER_ASSET
// (AssetTypeRegistry.h), read from assets/settings/<name>.json. Prefabs load with LoadPrefab.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/Runtime.h"

namespace engine {

struct AssetContext {
    std::string name;            // the asset's name, as asked for
    std::filesystem::path file;  // where it was read from
};

class ResourceCache : public RuntimeSubsystem {
public:
    // The cached object, or null when it has not been loaded (or failed: see `failed`).
    std::shared_ptr<const void> Find(std::type_index type, std::string_view name) const;
    void Store(std::type_index type, std::string name, std::shared_ptr<const void> object);
    bool HasFailed(std::type_index type, std::string_view name) const;
    void MarkFailed(std::type_index type, std::string name, std::string error = {});
    // Why the load failed (as MarkFailed was told), or null when it has not failed.
    const std::string* FailureOf(std::type_index type, std::string_view name) const;
    // The name a cached object was loaded under (writing asset fields back to JSON).
    std::optional<std::string> NameOf(std::type_index type, const void* object) const;

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>, std::less<>> objects_;
    std::map<std::pair<std::type_index, std::string>, std::string, std::less<>> failed_;
};

class Resources {
public:
    // The asset, loaded once per Runtime; null (and one logged error) when missing or malformed.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name);
    // The same without logging: on failure `error` says why, naming the file.
    template <class T>
    static std::shared_ptr<const T> TryLoad(std::string_view name, std::string& error);

    // assets/prefabs/<name>.json, parsed and checked once per Runtime. A null handle (and one
    // logged error) when it is missing or malformed.
    static Prefab LoadPrefab(std::string_view name);
    static Prefab TryLoadPrefab(std::string_view name, std::string& error);

    // The name a loaded asset was loaded under, or nullopt for objects that did not come from
    // Resources.
    template <class T>
    static std::optional<std::string> NameOf(const T* asset);

    // The path of assets/<folder>/<name>.json in the current Runtime's assets folder. Names may
    // contain sub-folders ("levels/Level1") but never leave the assets folder: null on "..",
    // absolute paths or empty names.
    static std::optional<std::filesystem::path> PathOf(std::string_view folder, std::string_view name);
    // Reads and parses a JSON file within the limits of engine/core/JsonReading.h (a regular file,
    // at most 8 MB, nesting at most 100 deep); nullopt with `error` (which names the file) on failure.
    static std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);
    // Whether assets/<folder>/<name>.json exists.
    static bool Exists(std::string_view folder, std::string_view name);
    // How messages name a file: the path it is read from, in the assets folder the run was given.
    static std::string DisplayPath(const std::filesystem::path& file);
    // DisplayPath of assets/<folder>/<name>.json, for messages that send the reader to a file.
    static std::string DisplayPathOf(std::string_view folder, std::string_view name);

private:
    static void LogLoadFailure(std::string_view kind, std::string_view name, const std::string& error);
};

namespace detail {
std::shared_ptr<const void> ReadRegisteredAsset(std::type_index type, std::string_view name,
                                                std::string& error);

// Reads assets/<folder>/<name>.json and hands the parsed document to `read` (a type's FromJson).
using FolderAssetReader = std::shared_ptr<const void> (*)(const nlohmann::json& json,
                                                          const AssetContext& context, std::string& error);
std::shared_ptr<const void> ReadFolderAsset(std::string_view folder, std::string_view name,
                                            FolderAssetReader read, std::string& error);

template <class T>
std::shared_ptr<const T> ReadFolderAsset(std::string_view name, std::string& error) {
    FolderAssetReader read = [](const nlohmann::json& json, const AssetContext& context,
                                std::string& why) -> std::shared_ptr<const void> {
        return T::FromJson(json, context, why);
    };
    return std::static_pointer_cast<const T>(ReadFolderAsset(T::kAssetFolder, name, read, error));
}
}  // namespace detail

template <class T>
std::shared_ptr<const T> Resources::TryLoad(std::string_view name, std::string& error) {
    ResourceCache& cache = Runtime::Current().Get<ResourceCache>();
    const std::type_index type(typeid(T));
    if (auto found = cache.Find(type, name)) return std::static_pointer_cast<const T>(found);
    if (const std::string* failure = cache.FailureOf(type, name)) {
        error = *failure;
        return nullptr;
    }
    std::shared_ptr<const T> object;
    if constexpr (requires { T::kAssetFolder; }) {
        object = detail::ReadFolderAsset<T>(name, error);
    } else {
        object = std::static_pointer_cast<const T>(detail::ReadRegisteredAsset(type, name, error));
    }
    if (!object) {
        cache.MarkFailed(type, std::string(name), error);
        return nullptr;
    }
    cache.Store(type, std::string(name), object);
    return object;
}

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view name) {
    const bool failedBefore =
        Runtime::Current().Get<ResourceCache>().HasFailed(std::type_index(typeid(T)), name);
    std::string error;
    std::shared_ptr<const T> object = TryLoad<T>(name, error);
    if (!object && !failedBefore) {
        if constexpr (requires { T::kAssetFolder; }) {
            LogLoadFailure(T::kAssetFolder, name, error);
        } else {
            LogLoadFailure("settings", name, error);
        }
    }
    return object;
}

template <class T>
std::optional<std::string> Resources::NameOf(const T* asset) {
    if (!asset) return std::nullopt;
    return Runtime::Current().Get<ResourceCache>().NameOf(std::type_index(typeid(T)), asset);
}

}  // namespace engine
