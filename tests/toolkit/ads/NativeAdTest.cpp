// Native ads: the AdMob adapter's native ad over the simulated network (contents from the
// network's settings, handed out once, the next one loading at once, nine registrations using an
// ad up, retries, taps on the registered view) and NativeAdPanel (the shipped prefab) with its
// slots, its empty state, full-screen ads and the counts of the run report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Input.h"
#include "engine/app/RunReport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/ads/NativeAdPanel.h"

namespace adstest {
namespace {

using MobileAds::AdFormat;
using MobileAds::NativeAsset;

// Native ads need both a nonzero order in the mediation settings and an ad unit id for the
// platform, so both are added to the ordinary AdMob settings.
AdSettings NativeSettings() {
    AdSettings settings = AdmobSettings();
    settings.mediationSettings[0].nativeSettings.order = 1;
    settings.advertiserSettings[0].platformSettings[0].idNative.id = "native-Admob";
    return settings;
}

class AdmobNativeTest : public AdmobFixture {
protected:
    void Start(std::vector<std::string> simulator = {}) {
        // The default goes in at the front, so a test's own entries come after it, such as the
        // zero latency of the failed-load test. Half a second leaves time to see a request that is
        // still under way.
        simulator.insert(simulator.begin(), "latency.Native=0.5");
        StartAdmob(NativeSettings(), simulator);
    }
    // Runs frames until the adapter marks an ad as ready, for at most 3 s, which is well above the
    // latency of 0.5 s. False means that the time ran out.
    bool LoadedOne() {
        return RunUntil([&] { return admob->nativeAdReady; }, 3);
    }
};

TEST_F(AdmobNativeTest, TheContentsOfTheNetworkAreHandedOutOnceAndTheNextAdLoadsAtOnce) {
    Start({"native.headline=Test ad: Cat Cafe", "native.callToAction=Open", "native.starRating=3.5"});
    ASSERT_TRUE(LoadedOne()) << "the first native ad loads once the network has started";
    EXPECT_EQ(Network().RequestCount(AdFormat::Native), 1u);
    EXPECT_TRUE(admob->IsNativeAdAvailable());

    // Taking the contents hands the ad out: it stops being available and the next load begins, but
    // the contents stay current until that load has finished.
    std::shared_ptr<const NativeAdData> data = Ads().GetNativeData("win");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->HeadlineText, "Test ad: Cat Cafe");
    EXPECT_EQ(data->CallToActionText, "Open");
    EXPECT_EQ(data->AdvertiserText, "Simulated Network");
    EXPECT_EQ(data->Store, "Google Play");
    EXPECT_DOUBLE_EQ(data->StarRating, 3.5);
    ASSERT_TRUE(data->IconTexture);
    EXPECT_EQ(data->IconTexture->name, "SimulatedNativeIcon");
    ASSERT_EQ(data->ImageTextures.size(), 1u);
    EXPECT_EQ(data->ImageTextures[0]->name, "SimulatedNativeImage");
    EXPECT_FALSE(admob->IsNativeAdAvailable()) << "handed out";
    // Compares the shared pointers, so it must be the very same object and not an equal copy.
    EXPECT_EQ(Ads().GetNativeData("win"), data) << "the same contents until a new ad has loaded";

    // Two frames are enough for the request to go out but far less than the latency, so the count
    // rises to 2 while the second ad is still loading.
    Frames(2);
    EXPECT_EQ(Network().RequestCount(AdFormat::Native), 2u) << "the next native ad is asked for at once";
    ASSERT_TRUE(LoadedOne());
    std::shared_ptr<const NativeAdData> next = Ads().GetNativeData("win");
    ASSERT_TRUE(next);
    // A new load makes a new object and does not refill the old one, so a panel that still holds
    // the earlier contents keeps its texts.
    EXPECT_NE(next, data);
    EXPECT_EQ(data->HeadlineText, "Test ad: Cat Cafe") << "the contents handed out before stay whole";
}

TEST_F(AdmobNativeTest, NineRegistrationsUseTheAdUpAndATapOnTheViewIsTheAds) {
    Start();
    ASSERT_TRUE(LoadedOne());
    // The contents are taken before any view is registered. This also sets the placement, win,
    // which the click event must carry later.
    ASSERT_TRUE(Ads().GetNativeData("win"));
    ASSERT_EQ(Network().NativeAds().size(), 1u);
    const auto ad = Network().NativeAds()[0];
    std::vector<engine::GameObject*> views;
    for (int i = 0; i < 10; ++i)
        views.push_back(engine::GameObject::Create("View" + std::to_string(i)));
    // The untyped form chooses the part by how many registrations came before: the first view
    // becomes the image, the fourth the headline, the eighth the store. Callers must therefore
    // register in that fixed order.
    for (int i = 0; i < 8; ++i)
        Ads().NativeAdRegisterObject(views[i]);
    EXPECT_EQ(ad->Registered(NativeAsset::Image), std::vector<engine::GameObject*>{views[0]});
    EXPECT_EQ(ad->Registered(NativeAsset::Headline), std::vector<engine::GameObject*>{views[3]});
    EXPECT_EQ(ad->Registered(NativeAsset::Store), std::vector<engine::GameObject*>{views[7]});
    // The ninth registration is the price, the last part, and it uses the ad up.
    Ads().NativeAdRegisterObject(views[8]);
    EXPECT_EQ(ad->Registered(NativeAsset::Price), std::vector<engine::GameObject*>{views[8]});
    Ads().NativeAdRegisterObject(views[9]);
    EXPECT_EQ(admob->ListNativeAdComponentTypes.size(), 9u) << "a tenth registration does nothing";

    // The replacement ad has had no frames in which to load, so there is nothing to give and the
    // result is null.
    EXPECT_FALSE(Ads().GetNativeData("win")) << "all nine parts registered: the ad is used up";
    EXPECT_FALSE(admob->IsNativeAdAvailable());

    // The typed form registers without counting.
    Ads().NativeAdRegisterObject(NativeAdComponentType::CTA, views[9]);
    // This view was ignored as the tenth registration, so only the typed call can have put it
    // here. It is also the only one held for the part.
    EXPECT_EQ(ad->Registered(NativeAsset::CallToAction), std::vector<engine::GameObject*>{views[9]});

    int clicks = 0;
    int opens = 0;
    Ads().OnNativeClicked.Subscribe([&](AdEventData& data) {
        ++clicks;
        EXPECT_EQ(data.AdPlacement, "win");
    });
    Ads().OnNativeOpen.Subscribe([&](AdEventData&) { ++opens; });
    // The ad no longer gives out contents, yet its registered views stay live: a tap still reports
    // a click and an opening, checked two frames later.
    ad->Click();
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(log().Contains("==> Native Ad Opening"));
}

TEST_F(AdmobNativeTest, ATapOnThePanelsCallToActionIsATapOnTheAd) {
    Start();
    ASSERT_TRUE(LoadedOne());
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The panel needs a canvas as its parent. Once enabled it takes the loaded ad and registers
    // its own views, so the test registers none itself.
    engine::GameObject* panel =
        engine::Instantiate(engine::Resources::LoadPrefab("NativeAdPanel"), canvas->transform());
    ASSERT_TRUE(panel);
    Frames(2);
    auto* cta = dynamic_cast<engine::RectTransform*>(panel->transform()->Find("Container/CallToAction"));
    ASSERT_TRUE(cta && cta->gameObject()->activeInHierarchy());
    int clicks = 0;
    Ads().OnNativeClicked.Subscribe([&](AdEventData& data) {
        ++clicks;
        // The test never asks for contents, so this placement comes from the panel's own request.
        EXPECT_EQ(data.AdPlacement, "native_panel");
    });
    const auto corners = cta->GetWorldCorners();
    // The middle of two opposite corners is the centre of the button, wherever the layout has
    // placed it.
    const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    auto& input = runtime().Get<engine::InputSystem>();
    // Press and release need a frame between them so that the input system sees two separate
    // events, and the frames after the release let the click travel to the ad.
    input.PointerDown(0, middle);
    Step();
    input.PointerUp(0, middle);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdmobNativeTest, AFailedLoadRetriesWithBackOff) {
    // A fill of 0 makes every native request fail, and without latency the failure comes straight
    // away, so the times below measure only the retry delay.
    Start({"fill.Native=0", "latency.Native=0"});
    RunFor(0.5);
    // The first failure sets the retry count to 1 and the delay to 2 s.
    EXPECT_EQ(admob->currentRetryNativeAd, 1);
    EXPECT_FLOAT_EQ(admob->reloadTimeOfNativeAd, 2);
    // 2.2 s more outlasts the delay of 2 s, so exactly one further request goes out. It fails as
    // well and raises the count to 2.
    RunFor(2.2);
    EXPECT_EQ(Network().RequestCount(AdFormat::Native), 2u);
    EXPECT_EQ(admob->currentRetryNativeAd, 2);
    EXPECT_TRUE(log().Contains("Admob RETRY Native Ad 2"));
}

// ---- the panel -------------------------------------------------------------------------------------

class NativeAdPanelTest : public AdsFixture {
protected:
    // Uses the scripted adapter and not the simulated network, so each test decides through
    // nativeData what the panel receives. The native order is set because the format is served
    // only by networks that have one.
    void SetUp() override {
        AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob});
        settings.mediationSettings[0].nativeSettings.order = 1;
        UseSettings(settings);
        UseScriptedAdapters();
        engine::PlayerPrefs::SetInt("UserConsent", 1);
        StartAds();
        admob = Adapter();
    }
    // The shipped prefab on a canvas, enabled.
    NativeAdPanel* Place() {
        // The panel asks for its contents when it is enabled, so a test that wants a filled panel
        // must set nativeData before calling this. The result is null if the prefab could not be
        // instantiated.
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* object =
            engine::Instantiate(engine::Resources::LoadPrefab("NativeAdPanel"), canvas->transform());
        Step();
        return object ? object->GetComponent<NativeAdPanel>() : nullptr;
    }
    // Builds complete contents except for the ad-choices mark, which is left out, and the icon,
    // which is there only on request.
    static std::shared_ptr<NativeAdData> Contents(double rating, std::string callToAction, bool icon) {
        auto data = std::make_shared<NativeAdData>();
        data->HeadlineText = "Test ad: Purrfect Puzzle Park";
        data->AdvertiserText = "Simulated Network";
        data->CallToActionText = std::move(callToAction);
        data->StarRating = rating;
        auto image = std::make_shared<engine::Texture2D>(4, 2);
        image->name = "SimulatedNativeImage";
        data->ImageTextures.push_back(image);
        if (icon) {
            auto texture = std::make_shared<engine::Texture2D>(2, 2);
            texture->name = "SimulatedNativeIcon";
            data->IconTexture = texture;
        }
        return data;
    }
    // Looks at the whole chain of parents, so an object that is active itself but sits in a hidden
    // container counts as not shown. An empty reference counts as hidden too.
    static bool Shown(engine::Ref<engine::GameObject> object) {
        return object.Get() && object->activeInHierarchy();
    }

    ScriptedAdapter* admob = nullptr;
};

struct SlotCase {
    const char* name;
    double rating;
    const char* callToAction;
    bool icon;
    // Whether the row around the rating text is shown. When it is false, ratingText is not
    // compared.
    bool ratingRow;
    const char* ratingText;
    const char* callToActionShown;
};

class NativeAdPanelSlotTest : public NativeAdPanelTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(NativeAdPanelSlotTest, FillsItsSlotsFromTheContents) {
    const SlotCase& c = GetParam();
    // Set before Place, so the panel finds the contents the first time it is enabled.
    admob->nativeData = Contents(c.rating, c.callToAction, c.icon);
    NativeAdPanel* panel = Place();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Shown(panel->ContainerObj));
    EXPECT_EQ(panel->HeadLineText->text, "Test ad: Purrfect Puzzle Park");
    EXPECT_EQ(panel->AdvertiserText->text, "Simulated Network");
    EXPECT_EQ(panel->ContentImage->texture, "SimulatedNativeImage");
    EXPECT_EQ(Shown(panel->IconLogoImage->gameObject()), c.icon);
    if (c.icon) EXPECT_EQ(panel->IconLogoImage->texture, "SimulatedNativeIcon");
    EXPECT_FALSE(Shown(panel->IconAdChoicesImage->gameObject())) << "no ad-choices mark in these contents";
    // The rating is hidden as a whole row, so the check is on the parent of the text and not on
    // the text.
    EXPECT_EQ(Shown(panel->RatingText->transform()->parent()->gameObject()), c.ratingRow);
    if (c.ratingRow) EXPECT_EQ(panel->RatingText->text, c.ratingText);
    EXPECT_EQ(panel->CallToActionText->text, c.callToActionShown);
    EXPECT_EQ(admob->Count("NativeAdRegisterObject Container"), 1) << "the container is the ad's view";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeAdPanelSlotTest,
    ::testing::Values(SlotCase{"RatingBelowOne", 0.5, "Install", true, false, "", "Install"},
                      SlotCase{"WholeRating", 4, "Install", true, true, "4.0", "Install"},
                      SlotCase{"RatingRounded", 4.46, "Play", true, true, "4.5", "Play"},
                      SlotCase{"NoCallToAction", 4.5, "", true, true, "4.5", "INSTALL"},
                      SlotCase{"NoIcon", 4.5, "Get", false, true, "4.5", "Get"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeAdPanelTest, FillingThePanelPlaysOneOfItsAnimations) {
    admob->nativeData = Contents(4.5, "Install", true);
    engine::GameObject* holder = engine::GameObject::Create("Animated");
    // The holder stays inactive while its components are added and wired. Otherwise the panel
    // would be enabled, and would fill itself, before it had its animator and its list.
    holder->SetActive(false);
    auto* animator = holder->AddComponent<engine::Animator>();
    // Any controller with the states Shoot and Idle would do here.
    animator->controller = engine::Resources::Load<engine::AnimatorController>("AutoGun");
    auto* panel = holder->AddComponent<NativeAdPanel>();
    panel->animator = animator;
    // A list of one leaves nothing to chance, whichever entry the panel picks.
    panel->ListAnim = {"Shoot"};
    holder->SetActive(true);
    Step();
    EXPECT_TRUE(animator->IsInState("Shoot")) << "the only state of its list";

    // Without a list, or without an animator, filling plays nothing and fails nothing.
    panel->ListAnim.clear();
    // Going back to Idle first makes an unwanted animation visible, since the animator would
    // otherwise still be in Shoot from the first fill.
    animator->Play("Idle");
    panel->Init();
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Only the panel loses its reference. The local pointer stays valid, so the animator's state
    // can still be read.
    panel->animator = nullptr;
    panel->ListAnim = {"Shoot"};
    panel->Init();
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(NativeAdPanelTest, EmptyItHidesUntilAnAdLoadsAndAFullScreenAdHidesItForItsTime) {
    NativeAdPanel* panel = Place();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(Shown(panel->ContainerObj)) << "nothing to show";

    admob->nativeData = Contents(4.5, "Install", true);
    AdEventData loaded = Record("loaded");
    // The event only tells the panel that something has loaded. The panel then asks for the
    // contents itself, so nativeData has to be set before the event.
    Ads().HandleNativeLoaded(loaded);
    EXPECT_TRUE(Shown(panel->ContainerObj));
    const auto shown = panel->currentData;

    // Once it holds an ad, a newer one does not replace it while the panel stays up.
    admob->nativeData = Contents(3, "Play", true);
    Ads().HandleNativeLoaded(loaded);
    EXPECT_EQ(panel->currentData, shown);

    // Raising the events directly stands for a full-screen ad opening and closing, without any
    // spacing rules or network in the way.
    Ads().OnAdShow.Raise(SupportedAdTypes::Interstitial);
    EXPECT_FALSE(Shown(panel->ContainerObj));
    Ads().OnAdHide.Raise(SupportedAdTypes::Interstitial);
    EXPECT_TRUE(Shown(panel->ContainerObj));

    // Disabled and enabled again it asks afresh, and keeps what it had when nothing new comes.
    admob->nativeData = nullptr;
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(panel->currentData, shown);
    EXPECT_TRUE(Shown(panel->ContainerObj));

    auto count = [](const char* what) {
        return engine::RunReport::Get(std::string("ads.Native.") + what).get<int>();
    };
    // The shows are the first fill, the return after the full-screen ad and the enabling at the
    // end. The hides are the full-screen ad and the disabling. Starting empty and the ignored
    // second load count as neither.
    EXPECT_EQ(count("shows"), 3);
    EXPECT_EQ(count("hides"), 2);
}

}  // namespace
}  // namespace adstest
