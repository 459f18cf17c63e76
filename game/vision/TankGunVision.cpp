/*
 * Stretches a two-point line from the object to the first obstacle ahead of it. Awake looks up the
 * renderer once; each Update then writes both points again from the current transform, taking the
 * far one from GetEndPoint. Without a renderer Update does nothing, while GetEndPoint still
 * answers, since it needs only the transform, rayDistance and obstacleMask.
 */
#include "game/vision/TankGunVision.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace game {

using engine::Vector3;

void TankGunVision::Awake() {
    // This overwrites whatever the registered field held, so a renderer assigned from another
    // object is not kept.
    lineRenderer = GetComponent<engine::LineRenderer>();
    if (!lineRenderer)
        engine::Debug::LogWarning("TankGunVision on '" + name() +
                                  "': no LineRenderer on the object, so the aiming line is not drawn");
}

void TankGunVision::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // The line is made of two points; a renderer that came with fewer gets them.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, transform()->position());
    line->SetPosition(1, GetEndPoint());
}

Vector3 TankGunVision::GetEndPoint() {
    const engine::Transform* self = transform();
    const Vector3 origin = self->position();
    const Vector3 forward = self->forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, forward, hit, rayDistance, obstacleMask)) return hit.point;
    return origin + forward * rayDistance;
}

ENGINE_REGISTER_COMPONENT(TankGunVision) {
    r.Field("obstacleMask", &TankGunVision::obstacleMask)
        .Field("lineRenderer", &TankGunVision::lineRenderer)
        .Field("rayDistance", &TankGunVision::rayDistance);
}

}  // namespace game
