// The ad layer's data: the shipped settings assets load, the remote order's JSON form is read or
// refused with a reason, and network error codes turn into the manager's messages.

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "support/RuntimeFixture.h"
#include "toolkit/ads/AdRecords.h"
#include "toolkit/ads/AdSettings.h"
#include "toolkit/ads/sdk/SimulatedAdSettings.h"

namespace OrbToolKit {
namespace {

class ShippedAdAssetsTest : public testsupport::RuntimeFixture {};

TEST_F(ShippedAdAssetsTest, LoadWithAdmobServingTheFullScreenFormats) {
    std::shared_ptr<const AdSettings> settings = engine::Resources::Load<AdSettings>("AdSettingsData");
    // The streamed message is evaluated only when the assertion fails, so back() is not called on
    // a successful load.
    ASSERT_TRUE(settings) << log().Captured().back().text;
    const MediationSettings* admob = settings->GetAdvertiserSettings(SupportedAdvertisers::Admob);
    ASSERT_TRUE(admob);
    // The shipped asset must give AdMob order 1 in each of these three formats; the banner's order
    // is not checked here.
    for (SupportedAdTypes format :
         {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded, SupportedAdTypes::AppOpen})
        EXPECT_EQ(admob->ForType(format)->order, 1) << AdName(format);
    const std::vector<PlatformSettings>* platforms =
        settings->GetPlaftormSettings(SupportedAdvertisers::Admob);
    // Both halves are needed before front(): the pointer may be null, and front() on an empty
    // vector is undefined.
    ASSERT_TRUE(platforms && !platforms->empty());
    EXPECT_EQ(platforms->front().platform, SupportedPlatforms::Android);
    EXPECT_FALSE(platforms->front().idInterstitial.id.empty());
    EXPECT_TRUE(settings->consentCanvas && settings->consentPopup);

    auto network = engine::Resources::Load<MobileAds::SimulatedAdNetworkSettings>("SimulatedAdNetwork");
    ASSERT_TRUE(network);
    // Adding a format to the simulated network's asset means changing this count too.
    EXPECT_EQ(network->formats.size(), 5u);
}

// One row of the table. An accepted row leaves the error empty, and a refused row leaves both
// lists empty, since the test reads only the side that applies.
struct OrderCase {
    const char* name;
    const char* json;
    bool ok;
    std::vector<std::string> interstitial;  // when ok
    std::vector<std::string> banner;
    const char* error;  // a fragment of the reason, when refused
};

class AdOrderJsonTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(AdOrderJsonTest, ReadsTheSixListsOrSaysWhatIsWrong) {
    const OrderCase& c = GetParam();
    std::string error;
    std::optional<AdOrder> order = AdOrder::FromJson(c.json, error);
    // Stops the test on a mismatch, so the order is dereferenced below only when it holds a value.
    ASSERT_EQ(order.has_value(), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(order->OrderInterstitial, c.interstitial);
        EXPECT_EQ(order->OrderBanner, c.banner);
        // Holds for both accepted rows: "Full" gives an empty OrderMrec, "KeysLeftOut" does not
        // mention it.
        EXPECT_TRUE(order->OrderMrec.empty()) << "a key left out is an empty list";
    } else {
        // Only a fragment is compared, so the wording around it may change. For an unknown network
        // the fragment is the quoted name, so the reason has to say which entry was wrong.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The refused rows go from the outside in: text cut off before its closing brackets, valid JSON of
// the wrong kind, unknown names inside a list, and a string where a list belongs. "admob" differs
// from the accepted "Admob" only in case. Row names become test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdOrderJsonTest,
    ::testing::Values(
        OrderCase{"Full",
                  R"({"OrderBanner":["AppLovin","Admob"],"OrderInterstitial":["Admob"],"OrderReward":[],)"
                  R"("OrderAppOpen":["Admob"],"OrderNative":["Admob"],"OrderMrec":[]})",
                  true,
                  {"Admob"},
                  {"AppLovin", "Admob"},
                  ""},
        OrderCase{"KeysLeftOut", R"({"OrderInterstitial":["AppLovin"]})", true, {"AppLovin"}, {}, ""},
        OrderCase{"NotJson", R"({"OrderBanner":["Admob")", false, {}, {}, "not valid JSON"},
        OrderCase{"NotAnObject", R"(["Admob"])", false, {}, {}, "not a JSON object"},
        OrderCase{"UnknownNetwork", R"({"OrderReward":["Unity"]})", false, {}, {}, "\"Unity\""},
        OrderCase{"NamesAreExact", R"({"OrderReward":["admob"]})", false, {}, {}, "\"admob\""},
        OrderCase{"ListNotArray", R"({"OrderBanner":"Admob"})", false, {}, {}, "not an array"}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes are matched as exact text, not parsed as numbers: "3" has its own message, while " 3" with
// a leading space falls back like "abc" and the empty code.
TEST(ConvertErrorMessageTest, KnownCodesHaveTheirTextAndEverythingElseNoAdsError) {
    const std::pair<const char*, const char*> cases[] = {
        {"-1009", "The ad request failed because the device is not connected to the internet"},
        {"3", "The ad server experienced a failure processing the request"},
        {"-23", "You are attempting to show a fullscreen ad, another fullscreen ad was still showing."},
        {"6", "No Ads Error"},
        {"", "No Ads Error"},
        {"abc", "No Ads Error"},
        {" 3", "No Ads Error"},
    };
    // The quotes in the failure message make the empty code and the leading space visible.
    for (const auto& [code, message] : cases)
        EXPECT_EQ(ConvertErrorMessage(code), message) << "'" << code << "'";
}

}  // namespace
}  // namespace OrbToolKit
