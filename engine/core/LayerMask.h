#pragma once
// Named layers and layer masks. Every GameObject sits on one of 32 layers (GameObject::layer());
// physics filters collisions and queries by layer, and a LayerMask selects a set of layers.
//
// The layer names live in a per-Runtime table. It starts with the engine's defaults (0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI") and, when the Runtime is first asked,
// adds the names of assets/settings/Layers.json:
//     { "layers": { "8": "Cat", "9": "ThroughWall", ... } }
// (other keys of that file belong to the physics layer). A malformed file is logged and the
// defaults are kept.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: implicit, as masks are used as ints
    constexpr operator int() const { return value; }  // NOLINT: implicit by design

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
    }

    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    // The layer's index, or -1 when no layer has that name.
    static int NameToLayer(std::string_view layerName);
    // The layer's name, or "" when the index is unnamed or out of range.
    static std::string LayerToName(int layer);
};

// The layer names of the current Runtime. Physics (or a test) may rename layers at run time.
class LayerTable : public RuntimeSubsystem {
public:
    explicit LayerTable(Runtime& runtime);

    int NameToLayer(std::string_view layerName) const;
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // The file the layer names come from (settings/Layers.json in the run's assets folder), for
    // messages that send the reader there.
    const std::filesystem::path& settingsFile() const { return settingsFile_; }

private:
    void ReadSettings(const std::filesystem::path& file);
    std::filesystem::path settingsFile_;
    std::array<std::string, LayerMask::kLayerCount> names_;
};

}  // namespace engine
