/*
 * Puts the simulated banner and the consent form on the canvas and passes button presses to
 * callbacks the network sets. Awake wires the buttons to look up those callbacks at press time, so
 * they may be assigned after the view wakes. Show writes the labels, while Place and SetExpanded
 * are called repeatedly with the current state and skip work that would change nothing.
 */
#include "toolkit/ads/sdk/SimulatedBannerOverlay.h"

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OrbToolKit::MobileAds {

namespace {

// Calls `handler` of the view when `button` is pressed, for as long as the view lives.
template <class View>
void OnPress(engine::Button* button, View* view, std::function<void(View&)> handler) {
    if (!button) return;
    // The listener keeps a Ref instead of a bare pointer, so a press that arrives after the view
    // is gone does nothing.
    engine::Ref<View> self(view);
    button->onClick.AddListener([self, handler] {
        if (View* v = self.Get()) handler(*v);
    });
}

}  // namespace

void SimulatedBannerAdView::Awake() {
    OnPress<SimulatedBannerAdView>(btnCollapse.Get(), this, [](SimulatedBannerAdView& v) {
        if (v.onCollapse) v.onCollapse();
    });
    OnPress<SimulatedBannerAdView>(btnBanner.Get(), this, [](SimulatedBannerAdView& v) {
        if (v.onClick) v.onClick();
    });
}

void SimulatedBannerAdView::Show(const std::string& size, const std::string& adUnit) {
    if (engine::Text* text = txtSize.Get()) text->text = size;
    if (engine::Text* text = txtAdUnit.Get()) text->text = adUnit;
}

void SimulatedBannerAdView::Place(bool top, float widthPixels, float heightPixels) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    // The canvas scales its units to the screen: a height in pixels is that many pixels over the
    // canvas's scale.
    const engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    // Without a canvas, or before it has a scale, pixels count as units. At scale 3 a bar of 150
    // pixels becomes 50 units high.
    const float scale = canvas && canvas->appliedScaleFactor() > 0 ? canvas->appliedScaleFactor() : 1.0f;
    const Placement placement{top, widthPixels, heightPixels, scale};
    // The scale is part of the comparison, so a rescaled canvas lays the bar out again even when
    // its size in pixels is the same.
    if (placement_ && *placement_ == placement) return;
    placement_ = placement;
    const float edge = top ? 1.0f : 0.0f;
    const bool fullWidth = widthPixels <= 0;
    // Full width stretches the anchors from 0 to 1, and the size delta of 0 below then means
    // exactly the parent's width. A fixed width hangs centred on one anchor point.
    rect->SetAnchors({fullWidth ? 0.0f : 0.5f, edge}, {fullWidth ? 1.0f : 0.5f, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({fullWidth ? 0.0f : widthPixels / scale, heightPixels / scale});
    if (engine::RectTransform* expanded = rectExpanded.Get()) {
        // Beyond the bar, away from the edge.
        const float far = top ? 0.0f : 1.0f;
        // For a top bar the panel's upper edge sits on the bar's lower edge and it grows
        // downwards; for a bottom bar it is the reverse.
        expanded->SetAnchors({0, far}, {1, far});
        expanded->SetPivot({0.5f, 1.0f - far});
        expanded->SetAnchoredPosition({0, 0});
    }
}

void SimulatedBannerAdView::SetExpanded(bool expanded) {
    if (engine::GameObject* panel = goExpanded.Get())
        if (panel->activeSelf() != expanded) panel->SetActive(expanded);
}

void SimulatedConsentFormView::Awake() {
    OnPress<SimulatedConsentFormView>(btnConsent.Get(), this, [](SimulatedConsentFormView& v) {
        if (v.onAnswer) v.onAnswer(true);
    });
    OnPress<SimulatedConsentFormView>(btnDoNotConsent.Get(), this, [](SimulatedConsentFormView& v) {
        if (v.onAnswer) v.onAnswer(false);
    });
}

ENGINE_REGISTER_COMPONENT(SimulatedBannerAdView) {
    r.Field("txtSize", &SimulatedBannerAdView::txtSize)
        .Field("txtAdUnit", &SimulatedBannerAdView::txtAdUnit)
        .Field("goExpanded", &SimulatedBannerAdView::goExpanded)
        .Field("rectExpanded", &SimulatedBannerAdView::rectExpanded)
        .Field("btnCollapse", &SimulatedBannerAdView::btnCollapse)
        .Field("btnBanner", &SimulatedBannerAdView::btnBanner);
}

// Only the buttons are registered as fields; onAnswer is set in code when the form's overlay is
// made.
ENGINE_REGISTER_COMPONENT(SimulatedConsentFormView) {
    r.Field("btnConsent", &SimulatedConsentFormView::btnConsent)
        .Field("btnDoNotConsent", &SimulatedConsentFormView::btnDoNotConsent);
}

}  // namespace OrbToolKit::MobileAds
