/*
 * Keeps the 32 layer names of a Runtime and turns names into indices and bit masks. The table's
 * constructor sets the built-in names first and then applies the settings file, so the file can
 * rename a built-in layer as well as add new ones. The static LayerMask functions hold no data and
 * look everything up in the current Runtime's table.
 */
#include "engine/core/LayerMask.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonReading.h"

namespace engine {

LayerTable::LayerTable(Runtime& runtime) : settingsFile_(runtime.assetsDir() / "settings" / "Layers.json") {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    ReadSettings(settingsFile_);
}

void LayerTable::ReadSettings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // no project layers: the defaults serve
    const std::string where = "Layers: " + file.string() + ": ";
    nlohmann::json json;
    std::string error;
    if (!ReadJsonFile(file, json, error)) {
        Debug::LogError(where + error);
        return;
    }
    if (!json.is_object() || !json.contains("layers") || !json["layers"].is_object()) {
        Debug::LogError(where + "expected {\"layers\": {\"8\": \"Name\", ...}}");
        return;
    }
    // A bad entry is logged and skipped on its own; the other entries still take effect.
    for (const auto& [key, name] : json["layers"].items()) {
        int index = -1;
        // The end pointer must reach the end of the key, or "8a" would be read as 8. An empty key
        // fails with an error code, and "-1" parses but fails the range test.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        if (ec != std::errc() || end != key.data() + key.size() || index < 0 ||
            index >= LayerMask::kLayerCount) {
            Debug::LogError(where + "layer index '" + TextExcerpt(key) + "' is not a number from 0 to 31");
            continue;
        }
        if (!name.is_string()) {
            Debug::LogError(where + "layer " + TextExcerpt(key) + ": expected a name, got " +
                            JsonExcerpt(name));
            continue;
        }
        names_[index] = name.get<std::string>();
    }
}

int LayerTable::NameToLayer(std::string_view layerName) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
    // slot 3 by default.
    if (layerName.empty()) return -1;
    for (int i = 0; i < LayerMask::kLayerCount; ++i)
        if (names_[i] == layerName) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (layer < 0 || layer >= LayerMask::kLayerCount) return kNone;
    return names_[layer];
}

void LayerTable::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) return;
    names_[layer] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    const LayerTable& table = Runtime::Current().Get<LayerTable>();
    // With the default names, "Water" (4) and "UI" (5) give 16 | 32 = 48.
    int mask = 0;
    for (std::string_view name : layerNames)
        if (int layer = table.NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return LayerMask(mask);
}

int LayerMask::NameToLayer(std::string_view layerName) {
    return Runtime::Current().Get<LayerTable>().NameToLayer(layerName);
}

std::string LayerMask::LayerToName(int layer) {
    return Runtime::Current().Get<LayerTable>().LayerToName(layer);
}

}  // namespace engine
