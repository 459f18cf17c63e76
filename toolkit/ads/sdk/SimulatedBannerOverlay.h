#pragma once
// The drawings of the simulated network's banners and of its consent form, placed on the
// network's canvas (SimulatedAdOverlay.h). Like the full-screen ad, each only shows what the
// network tells it and hands the player's taps back.
//
// SimulatedBannerAdView (prefab "SimulatedBanner"): a full-width "Test ad" bar at the top or bottom
// edge, as high on screen as the banner view says, and for a collapsible banner its expanded state:
// a large panel beyond the bar with a button that collapses it.
//
// SimulatedConsentFormView (prefab "SimulatedConsentForm"): the consent form over everything, with
// its two answers.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Button;
class RectTransform;
}  // namespace engine

namespace OrbToolKit::MobileAds {

class SimulatedBannerAdView : public engine::Component {
public:
    engine::Ref<engine::Text> txtSize;
    engine::Ref<engine::Text> txtAdUnit;
    engine::Ref<engine::GameObject> goExpanded;
    engine::Ref<engine::RectTransform> rectExpanded;
    engine::Ref<engine::Button> btnCollapse;
    engine::Ref<engine::Button> btnBanner;

    // The player pressed the collapse button, or the bar.
    std::function<void()> onCollapse;
    std::function<void()> onClick;

    void Show(const std::string& size, const std::string& adUnit);
    // At the top or bottom edge, `heightPixels` high and `widthPixels` wide (0: the screen's
    // width) on screen; the expanded panel opens away from that edge.
    void Place(bool top, float widthPixels, float heightPixels);
    void SetExpanded(bool expanded);

    void Awake() override;

private:
    struct Placement {
        bool top;
        float width;
        float height;
        float scale;
        bool operator==(const Placement&) const = default;
    };
    std::optional<Placement> placement_;
};

class SimulatedConsentFormView : public engine::Component {
public:
    engine::Ref<engine::Button> btnConsent;
    engine::Ref<engine::Button> btnDoNotConsent;

    // The player's answer: true for consent.
    std::function<void(bool consent)> onAnswer;

    void Awake() override;
};

}  // namespace OrbToolKit::MobileAds
