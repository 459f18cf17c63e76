#pragma once
// NativeAdPanel: the template panel that shows one native ad, placed by a level or a popup (prefab
// "NativeAdPanel"). When enabled it asks the ad manager for the contents of its placement
// (AdsPosition) and fills its slots: main image, icon, ad-choices mark, headline, advertiser,
// rating, call to action. Its container is shown only while it holds contents; without any it
// waits for the manager's next native ad. A full-screen ad hides it and its end brings it back.
// The container is registered with the network as the ad's view, so a tap on it is the ad's.
//
// The panel keeps its contents across disable and enable and does not fetch new ones while it has
// some. Every slot may be missing; a missing slot is skipped.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "toolkit/ads/AdRecords.h"

namespace engine {
class Animator;
class RawImage;
class Text;
}  // namespace engine

namespace OrbToolKit {

class NativeAdPanel : public engine::Component {
public:
    // The placement passed to the manager.
    std::string AdsPosition;
    // The visible panel: shown only while an ad's contents are in it.
    engine::Ref<engine::GameObject> ContainerObj;
    engine::Ref<engine::RawImage> ContentImage;
    engine::Ref<engine::RawImage> IconLogoImage;
    engine::Ref<engine::RawImage> IconAdChoicesImage;
    engine::Ref<engine::Text> HeadLineText;
    engine::Ref<engine::Text> CallToActionText;
    engine::Ref<engine::Text> AdvertiserText;
    // Its parent object is the rating row.
    engine::Ref<engine::Text> RatingText;
    // One per app store; not touched by code.
    engine::Ref<engine::GameObject> StoreGoogleObj;
    engine::Ref<engine::GameObject> StoreAppleObj;
    // Plays a state picked at random from ListAnim when the panel is filled.
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> ListAnim;
    // The ad shown, or null.
    std::shared_ptr<const NativeAdData> currentData;

    // Fills the slots from currentData and shows the panel (nothing without contents).
    void Init();
    void Hide();
    void OnHide();
    void OnShow();
    void PlayAnim();
    void HandleNativeAdLoaded(AdEventData& adEventData);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetContainerShown(bool shown);
    void Fill(const NativeAdData& data);

    engine::EventToken adShowToken_ = 0;
    engine::EventToken adHideToken_ = 0;
    engine::EventToken nativeLoadedToken_ = 0;
    // The container shows contents now (the counts of shows and hides).
    bool showing_ = false;
};

}  // namespace OrbToolKit
