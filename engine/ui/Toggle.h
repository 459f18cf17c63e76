#pragma once
// Toggle: an on/off control. A click flips it; SetIsOn notifies onValueChanged(isOn) when the
// value changes, SetIsOnWithoutNotify does not. `graphic` (the checkmark) is shown exactly while
// the toggle is on. In a ToggleGroup, turning one toggle on turns the others off, and the last one
// on cannot be turned off unless the group allows it.

#include "engine/assets/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

enum class ToggleTransition { None, Fade };
ENGINE_ENUM(ToggleTransition, None, Fade)

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const;
    // Moves the toggle to another group (null: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct ToggleFields;
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
