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

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace engine {

struct AssetContext {
    std::string name;             // the asset's name, as asked for
    std::filesystem::path file;   // where it was read from
};

class ResourceCache : public RuntimeSubsystem {
public:
    explicit ResourceCache(Runtime& runtime) : runtime_(runtime) {}
    // The cached object, or null when it has not been loaded (or failed: see `failed`).
    std::shared_ptr<const void> Find(std::type_index type, std::string_view name) const;
    void Store(std::type_index type, std::string name, std::shared_ptr<const void> object);
    bool HasFailed(std::type_index type, std::string_view name) const;
    void MarkFailed(std::type_index type, std::string name);
    void Clear();
    Runtime& runtime() { return runtime_; }

private:
    Runtime& runtime_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>, std::less<>> objects_;
    std::map<std::pair<std::type_index, std::string>, bool, std::less<>> failed_;
};

class Resources {
public:
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name);

    // The path of assets/<folder>/<name>.json in the current Runtime's assets folder. Names may
    // contain sub-folders ("levels/Level1") but never leave the assets folder: null on "..",
    // absolute paths or empty names.
    static std::optional<std::filesystem::path> PathOf(std::string_view folder, std::string_view name);
    // Reads and parses a JSON file; nullopt with `error` (which names the file) on failure.
    static std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);
    // Whether assets/<folder>/<name>.json exists.
    static bool Exists(std::string_view folder, std::string_view name);
};

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view name) {
    ResourceCache& cache = Runtime::Current().Get<ResourceCache>();
    const std::type_index type(typeid(T));
    if (auto found = cache.Find(type, name)) return std::static_pointer_cast<const T>(found);
    if (cache.HasFailed(type, name)) return nullptr;
    std::string error;
    std::optional<std::filesystem::path> path = PathOf(T::kAssetFolder, name);
    std::shared_ptr<T> object;
    if (!path) {
        error = "'" + std::string(name) + "' is not a valid asset name";
    } else if (std::optional<nlohmann::json> json = ReadJsonFile(*path, error)) {
        AssetContext context{std::string(name), *path};
        object = T::FromJson(*json, context, error);
        if (!object && error.empty()) error = "the asset could not be read";
        if (!object) error = path->string() + ": " + error;
    }
    if (!object) {
        Debug::LogError("Resources: cannot load " + std::string(T::kAssetFolder) + " asset '" + std::string(name) +
                        "': " + error);
        cache.MarkFailed(type, std::string(name));
        return nullptr;
    }
    std::shared_ptr<const T> shared = object;
    cache.Store(type, std::string(name), shared);
    return shared;
}

}  // namespace engine
