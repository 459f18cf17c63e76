#include "game/level/HandTutorialMove.h"

#include "engine/assets/Registration.h"
#include "engine/tween/Tweens.h"

namespace game {

void HandTutorialMove::OnEnable() {
    std::vector<engine::Vector3> path;
    for (const engine::Ref<engine::Transform>& point : listPoints)
        if (engine::Transform* t = point.Get()) path.push_back(t->position());
    if (path.empty()) return;
    path.push_back(path.front());
    engine::Tweens::Path(transform(), std::move(path), kLapSeconds, engine::PathType::Linear)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void HandTutorialMove::OnDisable() {
    engine::Tweens::Kill(transform());
}

ENGINE_REGISTER_COMPONENT(HandTutorialMove) {
    r.Field("listPoints", &HandTutorialMove::listPoints);
}

}  // namespace game
