// The skins in the real program, headless, with --input: a player opens the skin shop from the
// HUD, unlocks the crown for a video, closes the shop and starts the level; the unlock is in the
// save data (`catgetaway prefs get`), the run report and the analytics log.
// The script (tests/game/flows/data/shop_unlock_crown.json), on the 1080 x 1920 screen: the HUD's
// skin button at 12 s, the premium tab, the crown's video badge, the close button, then a short
// stick press at 14.5 s.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "support/GameProcess.h"

namespace flowtest {
namespace {

using nlohmann::json;

class SkinsBinaryTest : public ::testing::Test {
protected:
    testsupport::GameRun Play(const std::string& script, double seconds) {
        return game_.Run({"--headless", "--seconds", std::to_string(seconds), "--data-dir",
                          game_.dataDir().string(), "--input", ScriptPath(script), "--analytics-log",
                          File("analytics.jsonl"), "--report", File("report.json")});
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
    const testsupport::GameRun run = Play("shop_unlock_crown.json", 16);
    ASSERT_EQ(run.exitCode, 0) << run.Dump();

    const testsupport::GameRun key = game_.Prefs({"get", "premiumitem_unlock0"});
    EXPECT_EQ(key.exitCode, 0) << key.output;
    EXPECT_EQ(key.output, "1\n");
    EXPECT_EQ(game_.Prefs({"get", "keySelectedPremium"}).output, "0\n");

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

}  // namespace
}  // namespace flowtest
