#pragma once
// AdsPlacement: the ad placement on the level's billboard. When first active, unless the level set
// one already, it creates the placement from the resource template "AdsPlacement" under
// `adsPlacement`, at its origin, unscaled and unturned. What the placement shows is the template's.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class AdsPlacement : public engine::Component {
public:
    // Parent of the spawned placement.
    engine::Ref<engine::Transform> adsPlacement;
    // The placement object (set in the level, or spawned).
    engine::Ref<engine::GameObject> adsBillBoard;

    static constexpr std::string_view kTemplateName = "AdsPlacement";

    void Start() override;
    void SpawnElements();
};

}  // namespace game
