#pragma once
// PopupAge: the age gate. MainController::ActionRequestAge shows it before the first level loads
// when the remote switch "use_popup_age" is on and no age was submitted yet ("is_submitted_age").
// The player scrolls a year picker (drag and fling with snapping, or the arrows) and submits; if
// nobody submits, it closes itself after `timeOut` seconds. Either way it continues the start-up
// through MainController::instance->actionLoadScene, logs "user_age" and hides.
//
// The picker has DATACOUNT entries, oldest first: the years this year - 102 to this year - 3 with
// the defaults, except the entry at index 89 (this year - 13), which reads "----" until the
// player touches the picker. It opens on that entry. The reported age is this year minus the
// chosen year (at least minAge), or -1 when the player did not touch the picker or did not submit.
// A submitted choice is saved as UserData::user_birth_year.
//
// `instance` is the popup of the loading scene while it exists. The Refs point into the popup's
// own tree.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/SnapListData.h"
#include "game/popups/AgeYearCell.h"

namespace engine {
class Button;
class SnapScrollList;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class PopupAge : public engine::Component {
public:
    static engine::Ref<PopupAge> instance;

    static constexpr int minAge = 3;
    // The entry that stands for "no answer yet".
    static constexpr int kUnsetIndex = 89;

    // The year picker's entries (shared with the picker) and the picker itself.
    std::shared_ptr<engine::SnapListData<AgeYearData>> manager =
        std::make_shared<engine::SnapListData<AgeYearData>>();
    engine::Ref<engine::SnapScrollList> scroller;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::Button> btnPrevious;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnPolicy;
    // The player accepts the privacy policy; submitting needs it on.
    engine::Ref<engine::Toggle> togglePolicy;
    int DATACOUNT = 100;
    engine::Ref<engine::Text> txtVersion;
    engine::Ref<engine::Text> txtTimeOut;
    float timeOut = 10.0f;
    bool isTimeOut = false;
    // Despite its name, a year: the year of the selected entry minus 3 (see UserAge).
    int currentAge = 0;
    // CurrentYear(), taken when the popup is created.
    int currentYear = 0;
    bool isClick = false;
    bool isSubmit = false;
    bool isChanged = false;

    // This year - 3: the youngest year the picker offers.
    static int CurrentYear();
    // The year entry `index` stands for.
    int YearAt(int index) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Step the picker one year back (older) or forward; both count as touching it.
    void Previous();
    void Next();
    // The player touched the picker: the policy toggle is switched on and OK shows.
    void OnClick();
    // True once the player has touched the picker (the first call after the touch records it).
    bool CanClick();
    void OnTouchPolicy(bool isOn);
    void OnSubmit();
    void OnPolicyClick();

    // The age reported with "user_age": -1 unless the player touched the picker and submitted.
    int UserAge() const;

private:
    void FillPicker();
    void OnSelectedIndexChanged(int index);
    void ShowOkButton(bool shown);
    // Continues the start-up, logs the answer and hides the popup.
    void Finish();
    void LogAgeEvent() const;

    bool pickerFilled_ = false;
};

}  // namespace game
