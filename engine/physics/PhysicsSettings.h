#pragma once
// The project's physics settings, assets/settings/Physics.json:
//
//     {
//       "gravity": [0, -9.81, 0],
//       "queriesHitTriggers": true,
//       "ignoreLayerCollisions": [["Cat", "ThroughWall"]]
//     }
//
// Every key is optional. Layer names are those of assets/settings/Layers.json (LayerMask); the
// physics world resolves them when it starts and reports names it does not know.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Resources.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsSettings {
    static constexpr std::string_view kAssetFolder = "settings";
    static constexpr std::string_view kAssetName = "Physics";

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::vector<std::pair<std::string, std::string>> ignoreLayerCollisions;

    // Null with `error` saying which key is wrong when the document is malformed.
    static std::shared_ptr<PhysicsSettings> FromJson(const nlohmann::json& json, const AssetContext& context,
                                                     std::string& error);
};

}  // namespace engine
