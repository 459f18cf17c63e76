/*
 * Draws one reused cell of the year picker and keeps its text and colour in step with the
 * selection. DrawEntry fills the cell from the list data, and OnSelectionChanged updates it when
 * the selection moves. Both test against the selected index, so a cell comes out right whether it
 * was redrawn or the selection changed, and both do nothing without a label.
 */
#include "game/popups/AgeYearCell.h"

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupAge.h"

namespace game {

const engine::Color AgeYearCell::kYearColor{57.0f / 255.0f, 87.0f / 255.0f, 118.0f / 255.0f, 1.0f};
const engine::Color AgeYearCell::kSelectedColor{108.0f / 255.0f, 189.0f / 255.0f, 0.0f, 1.0f};

void AgeYearCell::Awake() {
    if (!txtYear) txtYear = GetComponentInChildren<engine::Text>(true);
}

void AgeYearCell::Start() {
    if (engine::Button* button = GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        button->interactable = false;
    }
    engine::SnapScrollList* picker = list();
    // The flag is set only once a picker is found, and it keeps a repeated Start from adding the
    // listener twice.
    if (!picker || listening_) return;
    listening_ = true;
    picker->onSelectedIndexChanged.AddListener(this, &AgeYearCell::OnSelectionChanged);
    // The picker chose its first entry before this cell started: show that choice too.
    OnSelectionChanged(picker->GetNowSelectedIndex());
}

void AgeYearCell::DrawEntry(const engine::SnapListDataBase& data, int index) {
    engine::Text* label = txtYear.Get();
    const auto* entries = data.As<AgeYearData>();
    if (!label || !entries) return;
    const AgeYearData& entry = entries->Get(index);
    label->text = entry.text;
    PopupAge* age = PopupAge::instance.Get();
    // Without this, a redraw would bring back the entry's own text after the year had taken its
    // place.
    if (index == PopupAge::kUnsetIndex && age && age->isChanged)
        label->text = std::to_string(age->YearAt(index));
    // A redrawn cell keeps the highlight while its entry is the selected one.
    const engine::SnapScrollList* picker = list();
    label->color = picker && picker->GetNowSelectedIndex() == index ? kSelectedColor : entry.color;
}

void AgeYearCell::OnSelectionChanged(int selectedIndex) {
    engine::Text* label = txtYear.Get();
    if (!label) return;
    // An unselected cell goes back to kYearColor, not to its entry's own colour.
    label->color = cellIndex == selectedIndex ? kSelectedColor : kYearColor;
    PopupAge* age = PopupAge::instance.Get();
    if (age && age->CanClick() && cellIndex == PopupAge::kUnsetIndex)
        label->text = std::to_string(age->YearAt(cellIndex));
}

ENGINE_REGISTER_COMPONENT(AgeYearCell) {
    r.Base<engine::SnapListCell>().Field("txtYear", &AgeYearCell::txtYear);
}

}  // namespace game
