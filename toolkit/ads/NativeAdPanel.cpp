/*
 * Fills a panel's image and text slots from a native ad's contents and switches its container on
 * and off. OnEnable asks the ad manager for contents and goes through Init, Fill and OnShow; when
 * there are none, the OnNativeLoaded event takes the same path later. Showing and hiding end in
 * SetContainerShown, which compares with showing_ so that the manager is told of changes only.
 * currentData outlives a disable, so the next OnEnable can refill the slots without a new ad.
 */
#include "toolkit/ads/NativeAdPanel.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/core/Random.h"
#include "engine/core/StringFormat.h"
#include "engine/core/WeakCall.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "toolkit/ads/Advertisements.h"

namespace OrbToolKit {

namespace {

constexpr const char* kDefaultCallToAction = "INSTALL";

// Shows `image` in `slot` with a white tint; an image without a texture hides the slot.
void ShowImage(engine::RawImage* slot, const std::shared_ptr<const engine::Texture2D>& image) {
    if (!slot) return;
    // A slot hidden here is switched on again below when a later ad brings an image.
    if (!image) {
        slot->gameObject()->SetActive(false);
        return;
    }
    slot->texture = image->name;
    slot->color = engine::Color(1, 1, 1, 1);
    slot->gameObject()->SetActive(true);
}

void SetText(engine::Text* slot, const std::string& text) {
    if (slot) slot->text = text;
}

}  // namespace

// These two subscriptions last from Start to OnDestroy, unlike the one on loaded ads, which
// OnEnable and OnDisable renew. The callbacks hold a Ref and test it when the event comes, not a
// bare pointer to the panel.
void NativeAdPanel::Start() {
    Advertisements* ads = Advertisements::Instance();
    if (!ads) return;
    engine::Ref<NativeAdPanel> self(this);
    adShowToken_ = ads->OnAdShow.Subscribe([self](SupportedAdTypes) {
        if (NativeAdPanel* panel = self.Get()) panel->Hide();
    });
    // OnShow brings the slots back as they were last filled and does nothing for a panel without
    // contents.
    adHideToken_ = ads->OnAdHide.Subscribe([self](SupportedAdTypes) {
        if (NativeAdPanel* panel = self.Get()) panel->OnShow();
    });
}

void NativeAdPanel::OnEnable() {
    // Starts from a hidden container even if the prefab has it switched on, so unfilled slots are
    // not seen while there is no ad.
    Hide();
    Advertisements* ads = Advertisements::Instance();
    if (!ads) return;
    if (std::shared_ptr<const NativeAdData> data = ads->GetNativeData(AdsPosition)) {
        currentData = std::move(data);
        Init();
    } else if (currentData) {
        Init();
    }
    nativeLoadedToken_ =
        ads->OnNativeLoaded.Subscribe(engine::WeakCall(this, &NativeAdPanel::HandleNativeAdLoaded));
}

void NativeAdPanel::OnDisable() {
    Hide();
    if (Advertisements* ads = Advertisements::instance.Get())
        ads->OnNativeLoaded.Unsubscribe(nativeLoadedToken_);
    nativeLoadedToken_ = 0;
}

void NativeAdPanel::OnDestroy() {
    if (Advertisements* ads = Advertisements::instance.Get()) {
        ads->OnAdShow.Unsubscribe(adShowToken_);
        ads->OnAdHide.Unsubscribe(adHideToken_);
    }
}

void NativeAdPanel::HandleNativeAdLoaded(AdEventData&) {
    // A panel that has contents ignores later loads.
    if (currentData) return;
    Advertisements* ads = Advertisements::Instance();
    if (!ads) return;
    if (std::shared_ptr<const NativeAdData> data = ads->GetNativeData(AdsPosition))
        currentData = std::move(data);
    Init();
}

void NativeAdPanel::Init() {
    if (!currentData) return;
    // This second reference keeps the contents alive until Fill returns, even if a call made from
    // it replaces currentData.
    const std::shared_ptr<const NativeAdData> data = currentData;
    // A panel that cannot be filled stays as it was; the game goes on.
    try {
        Fill(*data);
    } catch (const std::exception& error) {
        engine::Debug::Log(std::string("NativeAdPanel: could not show the native ad: ") + error.what());
    }
}

void NativeAdPanel::Fill(const NativeAdData& data) {
    PlayAnim();
    if (!data.ImageTextures.empty()) ShowImage(ContentImage.Get(), data.ImageTextures.front());
    ShowImage(IconLogoImage.Get(), data.IconTexture);
    ShowImage(IconAdChoicesImage.Get(), data.IconAdChoicesTexture);
    SetText(HeadLineText.Get(), data.HeadlineText);
    SetText(AdvertiserText.Get(), data.AdvertiserText);
    if (engine::Text* rating = RatingText.Get()) {
        engine::Transform* row = rating->transform()->parent();
        engine::GameObject* rowObject = row ? row->gameObject() : rating->gameObject();
        // A rating under 1, including the 0 of an ad without one, hides the whole row; a rating of
        // 4.5 shows it with one decimal.
        if (data.StarRating < 1) {
            rowObject->SetActive(false);
        } else {
            rowObject->SetActive(true);
            rating->text = engine::FormatFixed(data.StarRating, 1);
        }
    }
    SetText(CallToActionText.Get(),
            data.CallToActionText.empty() ? kDefaultCallToAction : data.CallToActionText);
    if (Advertisements* ads = Advertisements::Instance()) ads->NativeAdRegisterObject(ContainerObj.Get());
    OnShow();
}

void NativeAdPanel::Hide() {
    SetContainerShown(false);
}

void NativeAdPanel::OnHide() {
    Hide();
}

void NativeAdPanel::OnShow() {
    if (ContainerObj.Get() && currentData) SetContainerShown(true);
}

void NativeAdPanel::SetContainerShown(bool shown) {
    engine::GameObject* container = ContainerObj.Get();
    if (!container) return;
    container->SetActive(shown);
    // SetActive above runs on every call, but the manager hears of a change only: the Hide of
    // OnDisable followed by the Hide of OnEnable reports one NativeAdHidden at most.
    if (shown == showing_) return;
    showing_ = shown;
    if (Advertisements* ads = Advertisements::instance.Get()) {
        if (shown) {
            ads->NativeAdShown(AdsPosition);
        } else {
            ads->NativeAdHidden(AdsPosition);
        }
    }
}

void NativeAdPanel::PlayAnim() {
    engine::Animator* anim = animator.Get();
    if (!anim || ListAnim.empty()) return;
    // The index is not checked, so this relies on Range leaving out its upper bound: three names
    // must give 0, 1 or 2.
    anim->Play(ListAnim[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ListAnim.size())))]);
}

ENGINE_REGISTER_COMPONENT(NativeAdPanel) {
    r.Field("AdsPosition", &NativeAdPanel::AdsPosition)
        .Field("ContainerObj", &NativeAdPanel::ContainerObj)
        .Field("ContentImage", &NativeAdPanel::ContentImage)
        .Field("IconLogoImage", &NativeAdPanel::IconLogoImage)
        .Field("IconAdChoicesImage", &NativeAdPanel::IconAdChoicesImage)
        .Field("HeadLineText", &NativeAdPanel::HeadLineText)
        .Field("CallToActionText", &NativeAdPanel::CallToActionText)
        .Field("AdvertiserText", &NativeAdPanel::AdvertiserText)
        .Field("RatingText", &NativeAdPanel::RatingText)
        .Field("StoreGoogleObj", &NativeAdPanel::StoreGoogleObj)
        .Field("StoreAppleObj", &NativeAdPanel::StoreAppleObj)
        .Field("animator", &NativeAdPanel::animator)
        .Field("ListAnim", &NativeAdPanel::ListAnim);
}

}  // namespace OrbToolKit
