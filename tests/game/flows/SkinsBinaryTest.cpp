// The skins in the real program, headless, with --input, through the real start-up (the first
// level activates at 11 s); what the player got is read back with `catgetaway prefs get` and from
// the run report. Taps are on the 1080 x 1920 screen.
//   - The shop: a player opens it from the HUD, unlocks the crown for a video, closes the shop and
//     starts the level (tests/game/flows/data/shop_unlock_crown.json: the HUD's skin button at
//     12 s, the premium tab, the crown's video badge, the close button, a short stick press).
//   - The rewards after a win: Level2's winning replay takes the trail pickup on the way to the
//     goal; the trail popup offers it and its video unlocks it; the skin bar, at 75 points before,
//     fills to 100 and opens the unlock popup, whose video unlocks the skin and goes on to Level3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "support/GameProcess.h"

namespace flowtest {
namespace {

using nlohmann::json;

class SkinsBinaryTest : public ::testing::Test {
protected:
    testsupport::GameRun Play(const std::string& scriptPath, double seconds,
                              std::vector<std::string> extra = {}) {
        // Ad requests are answered at once (rewards granted): the scripts' times are the game's.
        std::vector<std::string> args =
            game_.HeadlessArgs(seconds, {"--ads-debug-mode", "--input", scriptPath, "--analytics-log",
                                         File("analytics.jsonl"), "--report", File("report.json")});
        args.insert(args.end(), extra.begin(), extra.end());
        return game_.Run(args);
    }
    std::string Pref(const std::string& key) { return game_.Prefs({"get", key}).output; }
    void SetPref(const std::string& key, int value) {
        ASSERT_EQ(game_.Prefs({"set", key, "int", std::to_string(value)}).exitCode, 0) << key;
    }
    std::string File(const char* name) const { return (game_.root() / name).string(); }
    json Report() const {
        std::ifstream in(File("report.json"));
        return json::parse(in, nullptr, false);
    }
    // The analytics events called `name`, in order.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        std::ifstream in(File("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line, nullptr, false);
            if (event.is_object() && event.value("name", "") == name) out.push_back(event);
        }
        return out;
    }
    testsupport::GameProcess game_;
};

TEST_F(SkinsBinaryTest, AShopUnlockForAVideoIsSavedAndTheLevelStartsAfterTheShopCloses) {
    const testsupport::GameRun run = Play(ScriptPath("shop_unlock_crown.json"), 16);
    ASSERT_EQ(run.exitCode, 0) << run.Dump();

    EXPECT_EQ(Pref("premiumitem_unlock0"), "1\n");
    EXPECT_EQ(Pref("keySelectedPremium"), "0\n");

    const json report = Report();
    ASSERT_TRUE(report.is_object()) << run.Dump();
    const json& fields = report["fields"];
    EXPECT_EQ(fields["skins"]["owned"]["premium"], json::parse("[0]"));
    EXPECT_EQ(fields["skins"]["selectedPremium"], 0);
    EXPECT_EQ(fields["skins"]["progressPremiumId"], 1) << "the bar moves on to the next locked skin";
    EXPECT_EQ(fields["popups"]["skinShop"], false);
    EXPECT_EQ(fields["popups"]["home"], false) << "the press after closing started the level";

    const std::vector<json> unlocks = Events("Shop_unlock_cat");
    ASSERT_EQ(unlocks.size(), 1u) << run.Dump();
    EXPECT_EQ(unlocks[0]["params"]["cat_id"], "Unlock_Skin0");
    EXPECT_EQ(unlocks[0]["params"]["level_name"], "1");
    EXPECT_EQ(Events("level_start").size(), 1u);
}

TEST_F(SkinsBinaryTest, AWinOffersTheTrailTakenInTheLevelThenTheFullSkinBarsReward) {
    SetPref("keyLastShowedTrailId", 4);   // the pickup offers trail 5
    SetPref("keyLastShowedPercent", 75);  // this win fills the bar
    // Level2's winning replay from the level's start, then the two video buttons.
    std::ifstream in(std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets/replays/Level2-win.json");
    json script = json::parse(in, nullptr, false);
    ASSERT_TRUE(script.is_array());
    for (json& event : script)
        event["t"] = event["t"].get<double>() + 11.0;
    script.push_back({{"t", 15.2}, {"tap", {540, 770}}});  // the trail popup's "keep it"
    script.push_back({{"t", 17.5}, {"tap", {540, 720}}});  // the unlock popup's "get it"
    const std::string scriptPath = File("win_rewards.json");
    std::ofstream(scriptPath) << script.dump();

    const testsupport::GameRun run =
        Play(scriptPath, 19,
             {"--set", R"(level_config=["Level2","Level3"])", "--set", "use_video_item_trail=false"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    ASSERT_TRUE(run.First("[Scene] Level3 activated")) << run.Dump();

    EXPECT_EQ(Pref("trailitem_unlock5"), "1\n");
    EXPECT_EQ(Pref("keySelectedTrail"), "5\n");
    EXPECT_EQ(Pref("premiumitem_unlock0"), "1\n");
    EXPECT_EQ(Pref("keySelectedPremium"), "0\n");
    EXPECT_TRUE(run.First("UserData.lastShowedPremiumId :1")) << "the bar's next target";

    const json fields = Report()["fields"];
    EXPECT_EQ(fields["skins"]["owned"]["trail"], json::parse("[0, 5]"));
    EXPECT_EQ(fields["skins"]["owned"]["premium"], json::parse("[0]"));
    EXPECT_EQ(fields["skins"]["progressPercent"], 0);
    EXPECT_EQ(fields["UserData"]["levelCount"], 2) << "one level won";
    const std::vector<json> ends = Events("level_end");
    ASSERT_EQ(ends.size(), 1u) << run.Dump();
    EXPECT_EQ(ends[0]["params"]["result"], 1);
}

}  // namespace
}  // namespace flowtest
