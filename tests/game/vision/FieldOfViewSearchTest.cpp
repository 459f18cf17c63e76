// The periodic search: actionFindTarget every 0.2 s of game time from 0.2 s after the eye is first
// enabled, until the eye's object is hidden (a guard out of action), which also stops the drawing.
#include <gtest/gtest.h>

#include <vector>

#include "VisionFixture.h"

namespace visiontest {
namespace {

class FieldOfViewSearchTest : public VisionFixture {
protected:
    std::vector<double> calls;

    FieldOfView* CountingEye() {
        FieldOfView* eye = Eye({0, 0, 0}, 0, 90, 5);
        eye->actionFindTarget = [this] { calls.push_back(Time::time()); };
        return eye;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Step(kFrame);
    }
    void ExpectCallsEveryIntervalFrom(double first, size_t count) {
        ASSERT_EQ(calls.size(), count);
        for (size_t k = 0; k < count; ++k)
            EXPECT_NEAR(calls[k], first + 0.2 * static_cast<double>(k), 1e-4) << "call " << k;
    }
};

TEST_F(FieldOfViewSearchTest, CallsTheGuardEveryFifthOfASecondUntilHidden) {
    FieldOfView* eye = CountingEye();
    Step(kFrame);  // the eye starts in this frame
    const double started = Time::time();
    Frames(3);
    EXPECT_TRUE(calls.empty());
    Frames(20);  // up to one second after the start
    ExpectCallsEveryIntervalFrom(started + 0.2, 5);

    eye->gameObject()->SetActive(false);
    const uint64_t meshVersion = eye->viewMesh->version();
    Frames(20);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(eye->viewMesh->version(), meshVersion);  // no drawing while hidden either
}

TEST_F(FieldOfViewSearchTest, FirstCallComesAFifthOfASecondAfterTheEyeIsFirstShown) {
    FieldOfView* eye = CountingEye();
    eye->gameObject()->SetActive(false);
    Frames(10);
    eye->gameObject()->SetActive(true);
    Step(kFrame);
    const double shown = Time::time();
    Frames(8);
    ExpectCallsEveryIntervalFrom(shown + 0.2, 2);
}

TEST_F(FieldOfViewSearchTest, EyeWithoutAGuardKeepsQuiet) {
    Eye({0, 0, 0}, 0, 90, 5);
    Frames(10);
    for (const LogLine& line : log().Captured())
        EXPECT_NE(line.type, LogType::Error) << line.text;
}

}  // namespace
}  // namespace visiontest
