/*
 * Carries the cat through the portal as a chain of tweens. Teleport takes control from the cat,
 * stops its tweens and fills a PortalJump; each step then begins a tween whose completion holds
 * its own copy of the jump and calls the next step. Control is given back here only in the last
 * completion, so code that cuts the chain short must see to that itself.
 */
#include "game/gadgets/PortEnterController.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatTriggers.h"

namespace game {

using engine::Ref;
using engine::Transform;
using engine::Vector3;

void PortEnterController::OnTriggerEnter(engine::Collider* other) {
    if (HasTag(other, kCatTag)) Teleport();
}

engine::ParticleSystem* PortEnterController::ExitEffect() const {
    Transform* node = portExitTarget.Get();
    // Takes the first child three times; a node without children gives null, which ends the loop
    // early.
    for (int depth = 0; node && depth < 3; ++depth)
        node = node->childCount() > 0 ? node->GetChild(0) : nullptr;
    return node ? node->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
}

namespace {

// One jump through a portal, step by step; each step starts the next when its tween completes.
// Killing the cat's tweens (another gadget taking over) ends the chain.
struct PortalJump {
    // Held as Refs because the tweens outlast the call that made them. The cat, portal or exit may
    // be gone between steps, so the later steps test each before using it.
    Ref<Transform> cat;
    Ref<PortEnterController> portal;
    Ref<Transform> exit;
    Vector3 scale;  // the cat's size before the jump
    float height;   // the cat's height, kept throughout

    void Start(const Vector3& centre) const {
        // A portal centre at (4, 2, 7) and a cat at height 0.5 give the goal (4, 0.5, 7).
        engine::Tweens::Move(cat.Get(), Vector3(centre.x, height, centre.z),
                             PortEnterController::kStepDuration)
            .SetEase(engine::Ease::Linear)
            .OnComplete([jump = *this] { jump.Shrink(); });
    }
    void Shrink() const {
        if (!cat) return;
        const float tiny = PortEnterController::kShrunkScale;
        engine::Tweens::Scale(cat.Get(), Vector3(tiny, tiny, tiny), PortEnterController::kStepDuration)
            .SetEase(engine::Ease::Linear)
            .OnComplete([jump = *this] { jump.Reappear(); });
    }
    void Reappear() const {
        if (!cat) return;
        // If the exit is gone by now, the cat grows back at the portal's centre and still gets
        // control.
        if (exit) {
            const Vector3 out = exit->position();
            // The move is instant and comes while the cat is shrunk, so the jump does not show.
            cat->SetPosition(Vector3(out.x, height, out.z));
        }
        if (portal)
            if (engine::ParticleSystem* effect = portal->ExitEffect()) effect->Play();
        engine::Tweens::Scale(cat.Get(), scale, PortEnterController::kStepDuration)
            .SetEase(engine::Ease::Linear)
            .OnComplete([] {
                if (CatMovement* movement = CatMovement::instance.Get()) movement->SetAllowToControl(true);
            });
    }
};

}  // namespace

void PortEnterController::Teleport() {
    CatMovement* cat = CatMovement::instance.Get();
    if (!cat) return;
    // Checked before control is taken, so a portal without an exit leaves the cat playable.
    if (!portExitTarget) {
        engine::Debug::LogWarning("PortEnterController on '" + name() +
                                  "': portExitTarget is not set, so the portal takes the cat nowhere");
        return;
    }
    cat->DisableController();
    Transform* body = cat->transform();
    // Must come before the jump starts, since a later kill would stop the slide as well.
    engine::Tweens::Kill(body);
    const PortalJump jump{body, this, portExitTarget, body->localScale(), body->position().y};
    jump.Start(transform()->position());
}

ENGINE_REGISTER_COMPONENT(PortEnterController) {
    r.Field("portExitTarget", &PortEnterController::portExitTarget);
}

}  // namespace game
