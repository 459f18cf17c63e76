/*
 * Keeps an on/off state in step with its graphic, its group and its listeners. Clicks and both
 * setters go through Set, which changes the state, lets the group overrule it, updates the graphic
 * and then raises the event. Group membership follows the enabled state: OnEnable registers and
 * OnDisable unregisters.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/Registration.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

ToggleGroup* Toggle::group() const {
    return group_.Get();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = newGroup;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        if (isOn_) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        g->EnsureValidState();
    }
    // Registered fields write isOn_ directly, bypassing Set, so the graphic is matched to it again
    // here.
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Changed before the group is asked. Turning off the last toggle in a group without
    // allowSwitchOff finds none on, so isOn_ returns to true.
    isOn_ = value;
    if (ToggleGroup* g = group_.Get(); g && g->isActiveAndEnabled() && IsActive()) {
        // Turning one on turns the others off; the last one on stays on unless the group lets go.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // A refused change leaves isOn_ different from value, so no event is raised.
    if (notify && isOn_ == value) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

// Scene access to the state the setters guard.
struct ToggleFields {
    static constexpr bool Toggle::*IsOn() { return &Toggle::isOn_; }
    static constexpr Ref<ToggleGroup> Toggle::*Group() { return &Toggle::group_; }
};

ENGINE_REGISTER_COMPONENT(Toggle) {
    r.Base<Selectable>()
        .Field("isOn", ToggleFields::IsOn())
        .Field("group", ToggleFields::Group())
        .Field("graphic", &Toggle::graphic)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine
