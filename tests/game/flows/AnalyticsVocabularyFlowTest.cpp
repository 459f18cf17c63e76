// The game's own analytics vocabulary through a real analytics service's rules: a player at level
// 9,999 of a level list whose longest names come first answers the age gate, closes the rate
// prompt and rates from the settings, flips every setting, loses and skips a level with a video, wins the
// next behind an interstitial, and unlocks the last skin of the shop with a video. Everything the
// game and the toolkit send on the way (its own events, the level tracking, the ad steps of every
// format with their placements, the campaign counters, the user properties) must arrive as sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/level/ManagerUI.h"
#include "game/popups/PopupAge.h"
#include "game/popups/RatePopup.h"
#include "game/settings/SettingsController.h"
#include "game/skins/ButtonItem.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/firebase/AnalyticsServiceRules.h"

namespace flowtest {
namespace {

using game::ManagerUI;
using nlohmann::json;
using OrbToolKit::AnalyticsServiceRules;

// The shipped level list, its longest names first.
std::vector<std::string> LongestLevelNamesFirst() {
    std::ifstream in(std::filesystem::path(CATGETAWAY_SOURCE_DIR) /
                     "assets/settings/FirebaseSettingsData.json");
    const json settings = json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    for (const json& entry : settings["fields"]["CustomRemoteConfigs"])
        if (entry["key"] == "level_config")
            levels = json::parse(entry["value"].get<std::string>()).get<std::vector<std::string>>();
    std::stable_sort(levels.begin(), levels.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return levels;
}

class AnalyticsVocabularyFlowTest : public FlowFixture {
protected:
    // Clicks the button at `path` under `root`, as a tap would: every listener it has runs.
    static void Click(engine::Component& root, const std::string& path) {
        engine::Transform* t = root.transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    bool Shows(const engine::Ref<engine::GameObject>& popup) { return popup && popup->activeInHierarchy(); }
    std::string Names() const {
        std::string names;
        for (const auto& entry : analytics->entries)
            names += (entry.isProperty ? "property " : "") + entry.name + " ";
        return names;
    }
};

TEST_F(AnalyticsVocabularyFlowTest, EveryEventOfAPlayerAtLevel9999ArrivesAsSent) {
    const std::vector<std::string> levels = LongestLevelNamesFirst();
    ASSERT_GE(levels.size(), 2u);
    adDebugMode = false;
    Launch("", {{"level_config", json(levels).dump()}, {"use_popup_age", "true"}}, false);
    OrbToolKit::OrbCommonConfig::EnableInternetConnection = false;
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    game::UserData::levelCount = 9999;

    // The age gate: a few years back, the policy, OK.
    ASSERT_TRUE(RunUntil(
        [] {
            return game::PopupAge::instance && game::PopupAge::instance->gameObject()->activeInHierarchy();
        },
        20))
        << LogDump();
    game::PopupAge& age = *game::PopupAge::instance;
    for (int i = 0; i < 3; ++i) {
        age.Previous();
        RunTo(Now() + 0.3);
    }
    age.OnTouchPolicy(true);
    age.OnSubmit();
    ASSERT_TRUE(RunUntilScene(levels[0], 40)) << LogDump();
    Step();
    ManagerUI& ui = *Ui();

    // The rate prompt of the level start, closed; the settings' rate button, five stars.
    auto rateShown = []() -> game::RatePopup* {
        for (game::RatePopup* rate : engine::FindObjectsOfType<game::RatePopup>(true))
            if (rate->gameObject()->activeInHierarchy()) return rate;
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return rateShown() != nullptr; }, Now() + 2))
        << "no rate prompt at level 9999";
    RunTo(Now() + 1);  // shown in full
    ASSERT_NE(rateShown(), nullptr);
    Click(*rateShown(), "Content/BtnClose");
    ASSERT_TRUE(RunUntil([&] { return rateShown() == nullptr; }, Now() + 2)) << "the closed prompt stays";
    ui.OnSettingRateTapped();
    ASSERT_TRUE(RunUntil([&] { return rateShown() != nullptr; }, Now() + 2)) << "the settings' rate button";
    RunTo(Now() + 1);
    ASSERT_NE(rateShown(), nullptr);
    Click(*rateShown(), "Content/Stars/Star5");
    Click(*rateShown(), "Content/BtnOk");
    ASSERT_TRUE(RunUntil([&] { return rateShown() == nullptr; }, Now() + 2)) << "the rated prompt stays";

    // Every setting off and on again.
    auto* settings = engine::FindObjectOfType<game::SettingsController>(true);
    ASSERT_NE(settings, nullptr);
    for (int i = 0; i < 2; ++i) {
        settings->OnMusicTapped();
        settings->OnSoundTapped();
        settings->OnVibrateTapped();
    }

    // A loss, skipped with a rewarded video.
    PressToStart();
    RunTo(Now() + 1);
    ManagerUI::isLose = true;
    ui.ShowPopupLose();
    ASSERT_TRUE(RunUntil([&] { return Shows(Ui()->goPopupLose); }, Now() + 15)) << LogDump();
    Ui()->OnNextLevelLose();
    ASSERT_TRUE(RunUntilScene(levels[1], Now() + 20)) << LogDump();
    Step();

    // A win late enough for the interstitial before the popup.
    PressToStart();
    RunTo(std::max(Now() + 1, 70.0));
    ManagerUI::isWin = true;
    Ui()->ShowPopupWin();
    ASSERT_TRUE(RunUntil([&] { return analytics->Events("level_end").size() == 2; }, Now() + 20))
        << LogDump();

    // The shop's last skin, unlocked with a video and worn.
    Ui()->OnButtonSkinTapped();
    Step();
    game::ButtonItem* last = nullptr;
    for (game::ButtonItem* item : engine::FindObjectsOfType<game::ButtonItem>(true))
        if (item->itemType == game::ItemType::skin && (!last || item->index > last->index)) last = item;
    ASSERT_NE(last, nullptr) << "the shop shows no skin";
    last->OnAdTapped();
    RunTo(Now() + 15);

    // Everything on the way arrives as sent...
    AnalyticsServiceRules properties;
    std::vector<std::string> drops;
    std::set<std::string> names;
    for (const AnalyticsTape::Entry& entry : analytics->entries) {
        names.insert(entry.name);
        const auto findings = entry.isProperty
                                  ? properties.CheckUserProperty(entry.name, entry.propertyValue).findings
                                  : AnalyticsServiceRules::CheckEvent(entry.name, entry.params).findings;
        for (const auto& finding : findings)
            drops.push_back(finding.text);
    }
    EXPECT_EQ(drops, std::vector<std::string>{});
    // ...and the way went through every kind of event this test is about.
    for (const char* name :
         {"user_age", "setting_music", "setting_sound", "setting_vibrate", "rate_show", "rate_notNow",
          "rate_submit", "level_start", "level_end", "ad_open_open", "ad_inter_open", "ad_inter_closed",
          "ad_reward_open", "ad_reward_receive", "campaign_ad_video_view_1", "campaign_ad_total_view_1",
          "Shop_unlock_cat", "Shop_use_cat"})
        EXPECT_TRUE(names.count(name)) << name << " was not sent; sent: " << Names();
    ASSERT_FALSE(analytics->Events("level_start").empty());
    EXPECT_EQ(AnalyticsTape::Param(*analytics->Events("level_start")[0], "level_name"), "level_9999");
}

}  // namespace
}  // namespace flowtest
