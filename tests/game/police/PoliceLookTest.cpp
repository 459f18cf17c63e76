// Standing guards: full circles (restart loops for incremental, alternating senses for yoyo) and
// facing waypoints in turn, in both directions, with the pauses of
// applyRotateDelayForFirstAndLastOnly.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "PoliceFixture.h"

namespace policetest {
namespace {

using engine::Vector3;
using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

float Wrapped(float yaw) {
    return std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
}

struct YawSample {
    double time;
    float yaw;
};

struct TurnCase {
    const char* what;
    PoliceMoveType moveType;
    int rotateDirection;
    std::vector<YawSample> samples;  // rotateDuration 4: a quarter turn a second
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.what;
}
class PoliceLookAroundTest : public PoliceFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PoliceLookAroundTest, TurnsFullCircles) {
    const TurnCase& c = GetParam();
    PoliceController* guard = Guard(PoliceActionType::lookAround, c.moveType, {});
    guard->rotateDuration = 4;
    guard->rotateDirection = c.rotateDirection;
    for (const YawSample& s : c.samples) {
        while (engine::Time::time() < s.time - 1e-6)
            Step(kFrame);
        EXPECT_NEAR(Wrapped(Yaw(*guard)), s.yaw, 2.0f) << c.what << " at " << s.time << " s";
    }
    EXPECT_EQ(WarningsContaining("PoliceController"), 0) << "a lookAround guard needs no waypoints";
}

INSTANTIATE_TEST_SUITE_P(
    Senses, PoliceLookAroundTest,
    ::testing::Values(
        TurnCase{"incremental clockwise",
                 PoliceMoveType::incremental,
                 1,
                 {{1, 90}, {2, 180}, {3, 270}, {5, 90}, {10, 180}}},
        TurnCase{"incremental counter-clockwise", PoliceMoveType::incremental, -1, {{1, 270}, {6, 180}}},
        // Yoyo: one circle clockwise, then one counter-clockwise, and so on.
        TurnCase{
            "yoyo alternates", PoliceMoveType::yoyo, 1, {{1, 90}, {3, 270}, {5, 270}, {7, 90}, {9, 90}}}));

// Four points around the guard, at yaws 0, 90, 180 and 270.
const std::vector<Vector3> kCompass{{0, 0, 5}, {5, 0, 0}, {0, 0, -5}, {-5, 0, 0}};

// What a facing guard did: each completed turn's point (by its compass index) and the time since
// the previous completion.
struct FacingStep {
    int point;
    double interval;
};

class PoliceLookToPointsTest : public PoliceFixture {
protected:
    std::vector<FacingStep> Observe(PoliceController& guard, size_t turns) {
        std::vector<FacingStep> steps;
        int index = -1;
        double last = 0;
        while (steps.size() < turns && engine::Time::time() < 60) {
            Step(kFrame);
            if (index == -1) index = guard.currentPointIndex;  // after the set-up
            if (guard.currentPointIndex == index) continue;
            index = guard.currentPointIndex;
            const int point = static_cast<int>(std::lround(Wrapped(Yaw(guard)) / 90.0f)) % 4;
            steps.push_back({point, engine::Time::time() - last});
            last = engine::Time::time();
        }
        return steps;
    }
};
struct FacingCase {
    const char* what;
    PoliceMoveType moveType;
    int rotateDirection;
    bool endsOnly;
    std::vector<int> points;   // the compass points faced, in order
    std::vector<bool> pauses;  // whether the turn onto each had the 0.5 s pause
};

void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.what;
}

class PoliceFacingTableTest : public PoliceLookToPointsTest,
                              public ::testing::WithParamInterface<FacingCase> {};

TEST_P(PoliceFacingTableTest, FacesPointsInOrderWithItsPauses) {
    const FacingCase& c = GetParam();
    PoliceController* guard = Guard(PoliceActionType::lookToPoints, c.moveType,
                                    {kCompass[0], kCompass[1], kCompass[2], kCompass[3]});
    guard->rotateDuration = 4;  // one second per turn
    guard->rotateDelay = 0.5f;
    guard->rotateDirection = c.rotateDirection;
    guard->applyRotateDelayForFirstAndLastOnly = c.endsOnly;

    const std::vector<FacingStep> steps = Observe(*guard, c.points.size());
    ASSERT_EQ(steps.size(), c.points.size()) << c.what;
    for (size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k].point, c.points[k]) << c.what << ", turn " << k;
        EXPECT_NEAR(steps[k].interval, c.pauses[k] ? 1.5 : 1.0, 0.05) << c.what << ", turn " << k;
    }
}

constexpr bool P = true;
constexpr bool N = false;

INSTANTIATE_TEST_SUITE_P(
    Chains, PoliceFacingTableTest,
    ::testing::Values(
        // The first turn of the cycle never pauses; after it, every turn does.
        FacingCase{
            "yoyo forwards", PoliceMoveType::yoyo, 1, false, {1, 2, 3, 2, 1, 0, 1}, {N, P, P, P, P, P, P}},
        FacingCase{
            "incremental forwards", PoliceMoveType::incremental, 1, false, {1, 2, 3, 0, 1}, {N, P, P, P, P}},
        // Backwards: the list is reversed, so the points come in reverse order. The first turn
        // is onto the point already faced.
        FacingCase{
            "yoyo backwards", PoliceMoveType::yoyo, -1, false, {3, 2, 1, 0, 1, 2, 3}, {N, P, P, P, P, P, P}},
        FacingCase{"incremental backwards",
                   PoliceMoveType::incremental,
                   -1,
                   false,
                   {0, 3, 2, 1, 0, 3},
                   {N, P, P, P, P, P}},
        // Pauses only when turning away from an end of the chain.
        FacingCase{"yoyo, ends only",
                   PoliceMoveType::yoyo,
                   1,
                   true,
                   {1, 2, 3, 2, 1, 0, 1, 2},
                   {N, N, N, P, N, N, P, N}},
        // Incremental: only the turn from the first point to the second; the jump from the last
        // point back to the first has none.
        FacingCase{"incremental, ends only",
                   PoliceMoveType::incremental,
                   1,
                   true,
                   {1, 2, 3, 0, 1, 2},
                   {N, N, N, N, P, N}}));

TEST_F(PoliceLookToPointsTest, FacesTheFirstPointAtOnce) {
    PoliceController* guard =
        Guard(PoliceActionType::lookToPoints, PoliceMoveType::yoyo, {kCompass[1], kCompass[2]});
    guard->rotateDuration = 100;  // the first turn (towards the second point) barely moves in a frame
    Step(kFrame);
    EXPECT_NEAR(Wrapped(Yaw(*guard)), 90, 0.1);
    EXPECT_EQ(guard->currentPointIndex, 1);
}

TEST_F(PoliceLookToPointsTest, OnePointChainFacesItAndStaysQuiet) {
    PoliceController* guard = Guard(PoliceActionType::lookToPoints, PoliceMoveType::yoyo, {kCompass[1]});
    Run(5);
    EXPECT_NEAR(Wrapped(Yaw(*guard)), 90, 0.01);
    EXPECT_EQ(guard->currentPointIndex, 1);
    EXPECT_EQ(WarningsContaining("PoliceController"), 0);
}

}  // namespace
}  // namespace policetest
