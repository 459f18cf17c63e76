/*
 * Shows a text and takes it down from Update by counting frames; isShow tells Update whether there
 * is anything to count.
 */
#include "game/popups/PopupNotice.h"

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupReport.h"

namespace game {

engine::Ref<PopupNotice> PopupNotice::instance;
ENGINE_RESET_STATIC(PopupNotice::instance, nullptr);

namespace {
// The counter's step per frame and the value at which the notice goes.
constexpr float kStep = 0.02f;
constexpr float kShowTime = 1.2f;
}  // namespace

void PopupNotice::Awake() {
    instance = this;
    PopupReport::Watch();
}

// A call while a notice is up replaces the text but does not restart the counter, so the new text
// gets only the frames that are left.
void PopupNotice::ShowPopupNotice(const std::string& _notice) {
    isShow = true;
    if (engine::Text* label = txtNotice.Get()) label->text = _notice;
    if (engine::GameObject* notice = popupNotice.Get()) notice->SetActive(true);
}

void PopupNotice::Update() {
    if (!isShow) return;
    if (_time < kShowTime) {
        _time += kStep;
        return;
    }
    // Back to zero here, so that the next notice gets its full time.
    _time = 0.0f;
    isShow = false;
    if (engine::GameObject* notice = popupNotice.Get()) notice->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(PopupNotice) {
    r.Field("popupNotice", &PopupNotice::popupNotice).Field("txtNotice", &PopupNotice::txtNotice);
}

}  // namespace game
