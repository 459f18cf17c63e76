/*
 * Holds references to a set of toggles and switches the others off when one of them goes on. The
 * methods that read or switch toggles walk a snapshot from Live(), so a callback that registers or
 * unregisters a toggle midway does not disturb the loop.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/assets/Registration.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.Get()) out.push_back(toggle);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    Ref<Toggle> ref(toggle);
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Sweeps out references whose toggle is gone as well, so dead entries do not pile up.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Live())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Live()) {
        if (t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool previous = allowSwitchOff;
    // Raised for the loop because the last toggle still on would otherwise refuse to go off.
    allowSwitchOff = true;
    for (Toggle* t : Live()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = previous;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> live = Live();
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff && !live.empty()) live.front()->SetIsOn(true);
        return;
    }
    // Starts at 1 to keep the earliest registered one: with three on, the second and third go off
    // without callbacks.
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOnWithoutNotify(false);
}

ENGINE_REGISTER_COMPONENT(ToggleGroup) {
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace engine
