#include "engine/assets/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

std::shared_ptr<const void> ResourceCache::Find(std::type_index type, std::string_view name) const {
    auto it = objects_.find(std::make_pair(type, std::string(name)));
    return it == objects_.end() ? nullptr : it->second;
}

void ResourceCache::Store(std::type_index type, std::string name, std::shared_ptr<const void> object) {
    objects_[{type, std::move(name)}] = std::move(object);
}

bool ResourceCache::HasFailed(std::type_index type, std::string_view name) const {
    return failed_.count(std::make_pair(type, std::string(name))) > 0;
}

void ResourceCache::MarkFailed(std::type_index type, std::string name) { failed_[{type, std::move(name)}] = true; }

void ResourceCache::Clear() {
    objects_.clear();
    failed_.clear();
}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view folder, std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::filesystem::path relative(std::string(name) + ".json");
    if (relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return Runtime::Current().assetsDir() / std::string(folder) / relative;
}

std::optional<nlohmann::json> Resources::ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": file not found";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": malformed JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

bool Resources::Exists(std::string_view folder, std::string_view name) {
    auto path = PathOf(folder, name);
    return path && std::filesystem::exists(*path);
}

}  // namespace engine
