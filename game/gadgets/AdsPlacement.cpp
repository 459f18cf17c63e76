/*
 * Fills the billboard at most once: Start goes through SpawnElements, which is also registered by
 * name and returns at once while adsBillBoard is set, so a repeated call makes no second
 * placement.
 */
#include "game/gadgets/AdsPlacement.h"

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace game {

void AdsPlacement::Start() {
    SpawnElements();
}

void AdsPlacement::SpawnElements() {
    if (adsBillBoard) return;
    const engine::Prefab prefab = engine::Resources::LoadPrefab(kTemplateName);
    // A template that fails to load and one that fails to instantiate both end as null here. The
    // field then stays empty, so a later call tries again.
    engine::GameObject* placement = prefab ? engine::Instantiate(prefab) : nullptr;
    if (!placement) {
        engine::Debug::LogWarning("AdsPlacement on '" + name() + "': the template \"" +
                                  std::string(kTemplateName) +
                                  "\" could not be made, so the billboard stays empty");
        return;
    }
    adsBillBoard = placement;
    engine::Transform* t = placement->transform();
    // The parent comes first because the local values below are measured against it.
    t->SetParent(adsPlacement.Get());
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalScale(engine::Vector3::one);
    t->SetLocalRotation(engine::Quaternion::identity);
}

ENGINE_REGISTER_COMPONENT(AdsPlacement) {
    r.Field("adsPlacement", &AdsPlacement::adsPlacement)
        .Field("adsBillBoard", &AdsPlacement::adsBillBoard)
        .Method("SpawnElements", &AdsPlacement::SpawnElements);
}

}  // namespace game
