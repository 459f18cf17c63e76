/*
 * Flies the cat along points fixed in advance: Start copies world positions out of the Path
 * transforms, so moving a point afterwards leaves the flight unchanged.
 */
#include "game/gadgets/JumpItem.h"

#include "engine/assets/Registration.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatTriggers.h"

namespace game {

void JumpItem::Start() {
    // _path is a registered field and may arrive filled, so old points are dropped first.
    _path.clear();
    for (const engine::Ref<engine::Transform>& point : Path)
        if (const engine::Transform* t = point.Get()) _path.push_back(t->position());
}

void JumpItem::OnTriggerEnter(engine::Collider* other) {
    if (!HasTag(other, kCatTag)) return;
    CatMovement* cat = CatMovement::instance.Get();
    if (!cat) return;
    cat->DisableController();
    // An earlier tween still moving the cat would pull against the flight.
    engine::Tweens::Kill(cat->transform());
    engine::Tweens::Path(cat->transform(), _path, duration).SetEase(engine::Ease::InOutFlash).OnComplete([] {
        if (CatMovement* landed = CatMovement::instance.Get()) landed->SetAllowToControl(true);
    });
}

ENGINE_REGISTER_COMPONENT(JumpItem) {
    r.Field("duration", &JumpItem::duration).Field("Path", &JumpItem::Path).Field("_path", &JumpItem::_path);
}

}  // namespace game
