// The frame-rate label: a smoothed frame time, shown as whole frames per second, capped at 60.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/settings/ShowFPS.h"
#include "support/RuntimeFixture.h"

namespace settingstest {
namespace {

class ShowFPSTest : public testsupport::RuntimeFixture {
protected:
    engine::Text* label = engine::GameObject::CreateUI("Fps")->AddComponent<engine::Text>();
    game::ShowFPS* fps = [this] {
        auto* f = label->gameObject()->AddComponent<game::ShowFPS>();
        f->fpsText = label;
        return f;
    }();

    void RunAt(double framesPerSecond, int frames) {
        for (int i = 0; i < frames; ++i)
            Step(1.0 / framesPerSecond);
    }
};

TEST_F(ShowFPSTest, SteadyRateSettlesOnItsWholeNumberCappedAt60) {
    const struct {
        double rate;
        const char* shown;
    } cases[] = {{24, "Fps: 24"}, {30, "Fps: 30"},  {45, "Fps: 45"},
                 {60, "Fps: 60"}, {120, "Fps: 60"}, {500, "Fps: 60"}};
    for (const auto& c : cases) {
        RunAt(c.rate, 600);
        EXPECT_EQ(label->text, c.shown) << c.rate << " frames per second";
    }
}

TEST_F(ShowFPSTest, FirstFramesReadTheCapAndTheLabelFollowsASlowdownGradually) {
    Step(1.0 / 30);
    EXPECT_EQ(label->text, "Fps: 60");  // the average starts from nothing

    RunAt(60, 600);
    ASSERT_EQ(label->text, "Fps: 60");
    // One long frame moves the average a tenth of the way: 1/60 + (0.5 - 1/60) / 10 = 0.065 s.
    Step(0.5);
    EXPECT_NEAR(fps->deltaTime, 0.065f, 1e-4f);
    EXPECT_EQ(label->text, "Fps: 16");
}

TEST_F(ShowFPSTest, PausedGameStillShowsTheFrameRate) {
    engine::Time::SetTimeScale(0);
    RunAt(30, 600);
    EXPECT_EQ(label->text, "Fps: 30");
}

}  // namespace
}  // namespace settingstest
