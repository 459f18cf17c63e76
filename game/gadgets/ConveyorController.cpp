/*
 * Takes the belt's look and its push from the same speed, but independently: FixedUpdate scrolls
 * the texture and needs the material taken in Start, while OnTriggerStay moves bodies and works
 * without one.
 */
#include "game/gadgets/ConveyorController.h"

#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ConveyorController::Start() {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Debug::LogWarning("ConveyorController on '" + name() +
                                  "': there is no MeshRenderer, so the belt's texture cannot scroll");
        return;
    }
    material = renderer->material();
    const engine::Vector3 scale = transform()->localScale();
    // A zero width is skipped because it would divide by zero. A belt scaled (2, 1, 6) gets 6 / 2
    // = 3 repeats along its length.
    if (scale.x != 0) material->SetTextureScale(engine::Material::kMainTex, {1, scale.z / scale.x});
}

void ConveyorController::FixedUpdate() {
    // With speed -1 and a step of 0.02 s, an offset of 1.00 becomes 1.02 and wraps to 0.02 below.
    uvOffset.y -= speed * engine::Time::deltaTime();
    // Only a belt running backwards climbs past 1; a forward belt's offset keeps falling, which the
    // texture's repeat hides.
    if (uvOffset.y > 1) uvOffset.y -= std::floor(uvOffset.y);
    if (material) material->SetTextureOffset(engine::Material::kMainTex, uvOffset);
}

void ConveyorController::OnTriggerStay(engine::Collider* other) {
    engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic()) return;
    // With speed 2 and a step of 0.02 s the body moves 0.04 units backwards; a negative speed
    // carries it forwards.
    body->MovePosition(body->position() - transform()->forward() * speed * engine::Time::deltaTime());
}

ENGINE_REGISTER_COMPONENT(ConveyorController) {
    r.Field("speed", &ConveyorController::speed).Field("uvOffset", &ConveyorController::uvOffset);
}

}  // namespace game
