/*
 * Turns the cat's entering and leaving into door swings. The swings themselves run in SwingDoors,
 * which stops a leaf's current turn before it starts the next.
 */
#include "game/gadgets/DoorOpenChecker.h"

#include "engine/assets/Registration.h"
#include "game/cat/CatTriggers.h"
#include "game/gadgets/DoorSwing.h"

namespace game {

void DoorOpenChecker::OnTriggerEnter(engine::Collider* other) {
    if (HasTag(other, kCatTag)) OnDoorOpen();
}

void DoorOpenChecker::OnTriggerExit(engine::Collider* other) {
    if (HasTag(other, kCatTag)) OnDoorClose();
}

void DoorOpenChecker::OnDoorOpen() {
    SwingDoors({door1.Get(), door2.Get()}, kDoor1Open, kDoor2Open, DoorTurn::EulerAngles);
}

void DoorOpenChecker::OnDoorClose() {
    // Closed means a local rotation of zero, so each leaf must be built into the level so that
    // zero is its shut pose.
    SwingDoors({door1.Get(), door2.Get()}, engine::Vector3::zero, engine::Vector3::zero,
               DoorTurn::EulerAngles);
}

ENGINE_REGISTER_COMPONENT(DoorOpenChecker) {
    r.Field("door1", &DoorOpenChecker::door1)
        .Field("door2", &DoorOpenChecker::door2)
        .Method("OnDoorOpen", &DoorOpenChecker::OnDoorOpen)
        .Method("OnDoorClose", &DoorOpenChecker::OnDoorClose);
}

}  // namespace game
