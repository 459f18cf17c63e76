/*
 * Runs a one-time question with a countdown beside it. Awake fixes the reference year and wires
 * the buttons, then the first enabling fills the picker from that year. Touches set isClick and
 * the selection sets currentAge, while Update counts down. Submitting and running out of time both
 * end in Finish, and isTimeOut, set by whichever comes first, shuts out the other. UserAge turns
 * the stored selection back into an age for the saved birth year and for the logged event.
 */
#include "game/popups/PopupAge.h"

#include <algorithm>
#include <string>

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/popups/PopupReport.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {

engine::Ref<PopupAge> PopupAge::instance;
ENGINE_RESET_STATIC(PopupAge::instance, nullptr);

namespace {

int ThisYear() {
    return engine::WallClock::Now().year;
}

void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

}  // namespace

int PopupAge::CurrentYear() {
    return ThisYear() - minAge;
}

// The last entry is the youngest year. With this year 2024, currentYear is 2021 and DATACOUNT 100,
// so index 0 is 1922, index 89 is 2011 and index 99 is 2021.
int PopupAge::YearAt(int index) const {
    return index + currentYear - DATACOUNT + 1;
}

void PopupAge::Awake() {
    instance = this;
    PopupReport::Watch();
    if (engine::Button* ok = btnOk.Get()) {
        // Without a policy toggle, or with it off, OK starts out not clickable; OnClick and
        // OnTouchPolicy change that later.
        ok->interactable = togglePolicy && togglePolicy->isOn();
        ok->onClick.AddListener(this, &PopupAge::OnSubmit);
    }
    if (engine::Toggle* toggle = togglePolicy.Get())
        toggle->onValueChanged.AddListener(this, &PopupAge::OnTouchPolicy);
    if (engine::Button* policy = btnPolicy.Get()) policy->onClick.AddListener(this, &PopupAge::OnPolicyClick);
    if (engine::Button* previous = btnPrevious.Get())
        previous->onClick.AddListener(this, &PopupAge::Previous);
    if (engine::Button* next = btnNext.Get()) next->onClick.AddListener(this, &PopupAge::Next);
    // Must be set before OnEnable fills the picker, since YearAt counts from it. Keeping the value
    // also makes the labels and UserAge use the same year if the calendar year changes while the
    // popup is up.
    currentYear = CurrentYear();
    if (engine::Text* version = txtVersion.Get()) version->text = "VERSION " + engine::Application::version();
    if (!scroller) engine::Debug::LogWarning("PopupAge on '" + name() + "' has no year picker (scroller)");
}

void PopupAge::OnEnable() {
    // Filling again on a later enabling would throw away the player's selection and add a second
    // listener.
    if (pickerFilled_) return;
    pickerFilled_ = true;
    FillPicker();
}

void PopupAge::FillPicker() {
    manager->ClearData();
    // The unset entry only looks different: index 89 still stands for YearAt(89) when it is
    // selected.
    for (int i = 0; i < DATACOUNT; ++i)
        manager->AddData({i == kUnsetIndex ? "----" : std::to_string(YearAt(i)), AgeYearCell::kYearColor});
    engine::SnapScrollList* picker = scroller.Get();
    if (!picker) return;
    picker->SetDataList(manager);
    picker->RefreshData();
    picker->ScrollToIndex(kUnsetIndex);
    // Listening only now: filling and opening the picker are not the player's touches.
    picker->onSelectedIndexChanged.AddListener(this, &PopupAge::OnSelectedIndexChanged);
}

// Scrolling that the picker does by itself is not a touch, but its selection is still stored;
// Previous and Next therefore report their touch themselves. The stored value is YearAt(index) -
// 3: with currentYear 2021, index 99 gives 2018 and index 89 gives 2008.
void PopupAge::OnSelectedIndexChanged(int index) {
    engine::SnapScrollList* picker = scroller.Get();
    if (picker && !picker->isAutoScrolling()) OnClick();
    currentAge = index + currentYear - DATACOUNT - 2;
}

void PopupAge::OnClick() {
    isClick = true;
    SetShown(txtTimeOut.Get(), true);
    engine::Toggle* toggle = togglePolicy.Get();
    if (toggle) toggle->SetIsOn(true);
    // Reads the toggle back instead of assuming it is on; without a toggle OK is hidden.
    ShowOkButton(toggle && toggle->isOn());
}

void PopupAge::Previous() {
    OnClick();
    if (engine::SnapScrollList* picker = scroller.Get())
        picker->ScrollPrevious(btnPrevious.Get(), btnNext.Get());
}

void PopupAge::Next() {
    OnClick();
    if (engine::SnapScrollList* picker = scroller.Get()) picker->ScrollNext(btnPrevious.Get(), btnNext.Get());
}

// Latches the touch: after the first true answer isChanged alone decides, whatever isClick says
// later.
bool PopupAge::CanClick() {
    if (isChanged) return true;
    if (!isClick) return false;
    isChanged = true;
    return true;
}

// Accepting the policy is enough to show OK, so OnSubmit can run without a chosen year.
void PopupAge::OnTouchPolicy(bool isOn) {
    ShowOkButton(isOn);
    SetShown(txtTimeOut.Get(), true);
}

void PopupAge::ShowOkButton(bool shown) {
    if (engine::Button* ok = btnOk.Get()) {
        ok->interactable = shown;
        ok->gameObject()->SetActive(shown);
    }
}

// The countdown runs on game time and a touch does not stop it; only OnSubmit does, through
// isTimeOut. The cast drops the fraction, so 9.98 shows as 9s and the last second reads 0s.
void PopupAge::Update() {
    if (isTimeOut) return;
    timeOut -= engine::Time::deltaTime();
    if (engine::Text* label = txtTimeOut.Get())
        label->text = "AUTO CLOSE AND SHOW ADS IN " + std::to_string(static_cast<int>(timeOut)) + "s";
    if (timeOut > 0.0f) return;
    timeOut = 0.0f;
    // Set before Finish, so neither a later frame nor a late tap on OK can continue the start-up
    // again.
    isTimeOut = true;
    engine::Debug::Log("PopupAge: no answer in time, loading goes on without a birth year");
    Finish();
}

void PopupAge::OnSubmit() {
    // The gate has closed already (timed out, or submitted in an earlier tap of the same frame):
    // the start-up must not be continued twice.
    if (isTimeOut) return;
    // Must precede UserAge, which answers -1 as long as isSubmit is false.
    isSubmit = true;
    isTimeOut = true;
    // Set even when no year was chosen, and before Finish, because LogAgeEvent sends this flag.
    UserData::is_submitted_age = true;
    const int age = UserAge();
    // Age -1 means no choice, and the stored birth year is then left as it was. With this year
    // 2024, age 13 stores 2011.
    if (age >= 0) {
        UserData::user_birth_year = ThisYear() - age;
        engine::Debug::Log("PopupAge: submitted, birth year " + std::to_string(ThisYear() - age) + " (age " +
                           std::to_string(age) + ")");
    } else {
        engine::Debug::Log("PopupAge: submitted without choosing a year");
    }
    Finish();
}

// The common end of a submit and a timeout. After a timeout isSubmit is still false, so the event
// carries age -1.
void PopupAge::Finish() {
    MainController* main = MainController::Instance();
    if (main && main->actionLoadScene) main->actionLoadScene();
    LogAgeEvent();
    gameObject()->SetActive(false);
}

// currentYear and currentAge both lie 3 below the real years, so the offsets cancel out: in 2024,
// entry 2011 is stored as 2008 and 2021 - 2008 gives 13. The youngest entry gives 2021 - 2018 = 3,
// which is also the lower bound.
int PopupAge::UserAge() const {
    if (!isClick || !isSubmit) return -1;
    return std::max(currentYear - currentAge, minAge);
}

void PopupAge::LogAgeEvent() const {
    OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbFirebase::Analytics();
    if (!analytics) return;
    analytics->LogEvent(
        "user_age", OrbToolKit::TextParams{{"age", std::to_string(UserAge())},
                                           {"submit_age", UserData::is_submitted_age ? "true" : "false"}});
}

void PopupAge::OnPolicyClick() {
    const std::string& link = OrbToolKit::OrbCommonConst::PolicyLink;
    if (link.empty()) {
        engine::Debug::LogWarning(
            "PopupAge: no privacy policy link in the common settings (CommonSettingsData)");
        return;
    }
    engine::Application::OpenURL(link);
}

ENGINE_REGISTER_COMPONENT(PopupAge) {
    r.Field("scroller", &PopupAge::scroller)
        .Field("btnOk", &PopupAge::btnOk)
        .Field("btnPrevious", &PopupAge::btnPrevious)
        .Field("btnNext", &PopupAge::btnNext)
        .Field("btnPolicy", &PopupAge::btnPolicy)
        .Field("togglePolicy", &PopupAge::togglePolicy)
        .Field("DATACOUNT", &PopupAge::DATACOUNT)
        .Field("txtVersion", &PopupAge::txtVersion)
        .Field("txtTimeOut", &PopupAge::txtTimeOut)
        .Field("timeOut", &PopupAge::timeOut)
        .Method("Previous", &PopupAge::Previous)
        .Method("Next", &PopupAge::Next)
        .Method("OnClick", &PopupAge::OnClick)
        .Method("OnSubmit", &PopupAge::OnSubmit)
        .Method("OnPolicyClick", &PopupAge::OnPolicyClick);
}

}  // namespace game
