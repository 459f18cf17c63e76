/*
 * Holds the press test and the flip that the floor switches share. The state is read from the
 * indicator at each press, and the followers are set to the new state, not flipped one by one.
 */
#include "game/hazards/FloorSwitch.h"

#include <string>

#include "engine/core/Debug.h"
#include "game/cat/CatTriggers.h"
#include "game/hazards/HazardTags.h"

namespace game::FloorSwitch {

bool Presses(const engine::Collider* other) {
    return HasTag(other, kCatTag) || HasTag(other, HazardTags::kPolice);
}

void Toggle(engine::GameObject* indicator, const std::vector<engine::Ref<engine::GameObject>>& followers,
            std::string_view owner, std::string_view indicatorField) {
    if (!indicator) {
        engine::Debug::LogWarning(std::string(owner) + ": " + std::string(indicatorField) +
                                  " is not set, so the switch has no state to flip");
        return;
    }
    // A hidden indicator gives true: it is shown and so are its followers, even one that was
    // already visible.
    const bool on = !indicator->activeSelf();
    indicator->SetActive(on);
    for (const engine::Ref<engine::GameObject>& follower : followers)
        if (engine::GameObject* object = follower.Get()) object->SetActive(on);
}

}  // namespace game::FloorSwitch
