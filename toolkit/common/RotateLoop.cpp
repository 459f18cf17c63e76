/*
 * Turns the rect by rotateSpeed times the frame's duration, which keeps the speed independent of
 * the frame rate: at -200, a frame of 0.02 s turns it by -4 degrees.
 */
#include "toolkit/common/RotateLoop.h"

#include "engine/assets/Registration.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace OrbToolKit {

void RotateLoop::Update() {
    if (!rectComponent) return;
    rectComponent->Rotate(engine::Vector3(0, 0, rotateSpeed * engine::Time::deltaTime()));
}

ENGINE_REGISTER_COMPONENT(RotateLoop) {
    r.Field("rectComponent", &RotateLoop::rectComponent).Field("rotateSpeed", &RotateLoop::rotateSpeed);
}

}  // namespace OrbToolKit
