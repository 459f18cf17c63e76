/*
 * Filters contacts through FloorSwitch::Presses and leaves the flip to FloorSwitch::Toggle, so the
 * component stores no on/off value itself.
 */
#include "game/hazards/ElectricItem.h"

#include "engine/assets/Registration.h"
#include "game/hazards/FloorSwitch.h"

namespace game {

void ElectricItem::OnTriggerEnter(engine::Collider* other) {
    if (!FloorSwitch::Presses(other)) return;
    FloorSwitch::Toggle(goOn.Get(), listActiveElectrics, "ElectricItem on '" + name() + "'", "goOn");
}

ENGINE_REGISTER_COMPONENT(ElectricItem) {
    r.Field("goOn", &ElectricItem::goOn).Field("listActiveElectrics", &ElectricItem::listActiveElectrics);
}

}  // namespace game
