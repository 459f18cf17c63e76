#pragma once
// The simulated network's drawings. SimulatedAdCanvas is the network's own overlay canvas (prefab
// "SimulatedAdCanvas", above every game and toolkit canvas), kept for the whole run; each ad the
// network puts on screen is a prefab placed on it. SimulatedFullScreenAdView is the full-screen ad
// (prefab "SimulatedFullScreenAd"): a framed "Test ad" panel with the format, the ad unit, the
// countdown and a close button that appears when the countdown ends. It only shows what the
// network tells it; the network decides when the ad goes.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace OrbToolKit::MobileAds {

class SimulatedAdCanvas : public engine::Component {
public:
    // Where the ads go: the canvas's root unless the prefab names another child.
    engine::Ref<engine::Transform> adsRoot;
};

class SimulatedFullScreenAdView : public engine::Component {
public:
    engine::Ref<engine::Text> txtFormat;
    engine::Ref<engine::Text> txtAdUnit;
    engine::Ref<engine::Text> txtCountdown;
    engine::Ref<engine::GameObject> goClose;
    engine::Ref<engine::Button> btnClose;

    // Called when the player presses the close button.
    std::function<void()> onClose;

    void Show(const std::string& format, const std::string& adUnit, bool rewarded);
    // The countdown: seconds left, and whether the close button is offered.
    void SetRemaining(double seconds, bool canClose);

    void Awake() override;

private:
    bool rewarded_ = false;
};

}  // namespace OrbToolKit::MobileAds
