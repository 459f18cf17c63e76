#pragma once
// DoorOpenChecker: an automatic door. Its trigger opens the two leaves when the cat comes in (door1
// to local Euler angles (0, -150, 0), door2 to (0, 150, 0), 0.3 s, linear) and closes them when it
// leaves. Leaving and coming back restarts the swing from wherever the leaves are.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class DoorOpenChecker : public engine::Component {
public:
    engine::Ref<engine::Transform> door1;
    engine::Ref<engine::Transform> door2;

    static constexpr engine::Vector3 kDoor1Open{0, -150, 0};
    static constexpr engine::Vector3 kDoor2Open{0, 150, 0};

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void OnDoorOpen();
    void OnDoorClose();
};

}  // namespace game
