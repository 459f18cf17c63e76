// The loading screen in the real loading scene: the label and bar over time, the age gate and
// the opening-ad choice of the finish step, each ending in exactly one level activation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "engine/core/StringFormat.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/startup/LoadingScreenController.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {
namespace {

using startuptest::StartupFixture;

// What the screen showed in one frame.
struct Sample {
    double time;
    std::string label;
    float fill;
    bool barShown;
};

class LoadingScreenTest : public StartupFixture {
protected:
    // Runs until the first level has activated (or `seconds` have passed), sampling the loading
    // screen after every frame while it exists.
    std::vector<Sample> RunSampling(double seconds) {
        std::vector<Sample> samples;
        engine::Ref<LoadingScreenController> screen = LoadingScreenController::instance;
        const double end = runtime().time().realTime + seconds;
        while (runtime().time().realTime < end && ActiveScene() == "Loading") {
            if (LoadingScreenController* s = screen.Get()) {
                samples.push_back({runtime().time().realTime, s->loadingText->text,
                                   s->loadingSlider->fillAmount(),
                                   s->loadingSlider->gameObject()->activeInHierarchy()});
            }
            Step();
        }
        return samples;
    }

    // The real-clock time of the first log line containing `fragment`, or -1.
    double TimeOf(const std::string& fragment) {
        for (const engine::LogLine& line : log().Captured())
            if (line.text.find(fragment) != std::string::npos) return line.realTime;
        return -1;
    }
};

TEST(LoadingScreenLabelTest, PercentUpToNinetyNineThenWaitingData) {
    const struct {
        float fill;
        const char* label;
    } cases[] = {
        {0.0f, "0%"},
        {0.125f, "13%"},  // n0 rounds a midpoint away from zero
        {0.5f, "50%"},
        {0.9849f, "98%"},
        {0.99f, "99%"},
        {0.9901f, "Waiting Data..."},
        {1.0f, "Waiting Data..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadingScreenController::ProgressText(c.fill), c.label) << c.fill;
}

TEST_F(LoadingScreenTest, LabelShowsLoadingThenPercentagesThenWaitingData) {
    StartLoadingScene();
    const std::vector<Sample> samples = RunSampling(15);
    ASSERT_EQ(ActiveScene(), "Level1") << Lines();
    ASSERT_FALSE(samples.empty());

    EXPECT_EQ(samples.front().label, "Loading...");
    EXPECT_TRUE(samples.front().barShown);
    const double copied = TimeOf("====> time_show_load_item_trail a:");
    ASSERT_GT(copied, 0);

    // The label follows the bar in every frame once the bar moves; before that it says
    // "Loading...".
    std::vector<std::string> shown;
    double firstPercentAt = -1;
    for (const Sample& s : samples) {
        if (s.label != "Loading...") {
            EXPECT_EQ(s.label, LoadingScreenController::ProgressText(s.fill)) << "at " << s.time;
            if (firstPercentAt < 0) firstPercentAt = s.time;
        }
        if (shown.empty() || shown.back() != s.label) shown.push_back(s.label);
    }
    // The bar starts 1 s after the copy, and fills over 7 s.
    EXPECT_NEAR(firstPercentAt, copied + 1.0, 0.05);
    EXPECT_NEAR(samples.back().time, copied + 8.0, 0.05);

    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "Loading...");
    EXPECT_EQ(shown.back(), "Waiting Data...");
    int previous = -1;
    for (size_t i = 1; i + 1 < shown.size(); ++i) {
        ASSERT_EQ(shown[i].back(), '%') << shown[i];
        const std::optional<int> percent = engine::TryParseInt(shown[i].substr(0, shown[i].size() - 1));
        ASSERT_TRUE(percent) << shown[i];
        EXPECT_GT(*percent, previous);
        previous = *percent;
    }
    EXPECT_EQ(previous, 99);
}

TEST_F(LoadingScreenTest, OpeningAdChoice) {
    const struct {
        bool interOnOpen;
        int session;
        int threshold;
        LoadingScreenController::OpeningAd ad;
    } cases[] = {
        {true, 1, 2, LoadingScreenController::OpeningAd::None},
        {true, 2, 2, LoadingScreenController::OpeningAd::Interstitial},
        {true, 5, 2, LoadingScreenController::OpeningAd::Interstitial},
        {false, 1, 2, LoadingScreenController::OpeningAd::AppOpen},
        {false, 5, 2, LoadingScreenController::OpeningAd::AppOpen},
    };
    Start();
    for (const auto& c : cases) {
        UserData::inter_show_on_open_app = c.interOnOpen;
        UserData::session_start_show_open_ads = c.threshold;
        OrbToolKit::OrbFirebase::Instance().userActiveData.UserActiveSession = c.session;
        EXPECT_EQ(LoadingScreenController::ChooseOpeningAd(), c.ad)
            << "inter_show_on_open_app " << c.interOnOpen << ", session " << c.session;
    }
}

struct FinishCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    bool ageSubmitted;
    // The age gate showed; nobody answers it, so it closes itself after its 10 s and loading goes
    // on then.
    bool agePopupShown;
};

void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadingScreenFinishTest : public LoadingScreenTest, public ::testing::WithParamInterface<FinishCase> {};

// Every branch of the age gate and the opening ad ends in the level, at once when the bar is
// full (no ad network is configured) or when the unanswered age gate closes, with one loading-end
// event.
TEST_P(LoadingScreenFinishTest, EndsInOneLevelActivationWhenTheBarIsFull) {
    const FinishCase& c = GetParam();
    for (const auto& [key, value] : c.settings)
        Set(key, value);
    Start();
    if (c.ageSubmitted) UserData::is_submitted_age = true;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
    Step();
    RunSampling(25);
    ASSERT_EQ(ActiveScene(), "Level1") << Lines();

    const double copied = TimeOf("====> time_show_load_item_trail a:");
    const double ageGate = c.agePopupShown ? 10.0 : 0.0;
    EXPECT_NEAR(TimeOf("[Scene] Level1 activated"), copied + 8.0 + ageGate, 0.05);
    EXPECT_EQ(log().Count("[Scene] Level1 activated"), 1);
    EXPECT_EQ(log().Count("loading_end"), 1) << Lines();
    EXPECT_EQ(log().Contains("PopupAge: no answer in time"), c.agePopupShown) << Lines();
    RunFor(1);
    EXPECT_EQ(log().Count("[Scene]"), 2) << "nothing loads after the level";
}

INSTANTIATE_TEST_SUITE_P(
    Branches, LoadingScreenFinishTest,
    ::testing::Values(
        FinishCase{"AppOpen", {}, false, false},
        FinishCase{"InterstitialBeforeSessionThreshold", {{"inter_show_on_open_app", "true"}}, false, false},
        FinishCase{"InterstitialAtSessionThreshold",
                   {{"inter_show_on_open_app", "true"}, {"session_start_show_open_ads", "1"}},
                   false,
                   false},
        FinishCase{"AgeGateAsksFirstTime", {{"use_popup_age", "true"}}, false, true},
        FinishCase{"AgeGateSkipsSubmittedAge", {{"use_popup_age", "true"}}, true, false}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// The loading scene's debug panel travels with MainController into the levels, and its button
// jumps to the level typed in its field.
TEST_F(LoadingScreenTest, DebugPanelOfTheLoadingSceneJumpsBetweenLevels) {
    Set("level_config", R"(["Level1","Level2","Level3"])");
    Set("level_start_replay", "2");
    StartLoadingScene();
    RunSampling(15);
    ASSERT_EQ(ActiveScene(), "Level1") << Lines();

    engine::GameObject* panel = engine::GameObject::Find("MainController/DebugCanvas/InGameDebug");
    ASSERT_TRUE(panel) << "the panel is shown in a development build and survives the scene change";
    auto* field = panel->transform()->Find("LevelInput")->gameObject()->GetComponent<engine::InputField>();
    auto* jump = panel->transform()->Find("Jump")->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(field && jump);
    field->text = "5";  // three levels, replay from 2: count 5 plays entry 2
    jump->Press();
    Step();
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_EQ(UserData::levelCount, 5);
}

}  // namespace
}  // namespace game
