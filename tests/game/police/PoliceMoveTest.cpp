// Walking guards: the set-up at the first waypoint, the turn-then-walk rhythm with its two pauses,
// the yoyo and incremental chains, and the data that cannot be walked.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "PoliceFixture.h"
#include "engine/physics/Rigidbody.h"

namespace policetest {
namespace {

using engine::Vector3;
using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

class PoliceMoveTest : public PoliceFixture {
protected:
    // Runs until `seconds` after the frame the guards were created in began.
    void RunTo(double seconds) {
        while (engine::Time::time() < origin_ + seconds - 1e-6)
            Step(kFrame);
    }
    double origin_ = 0;
};

struct WalkSample {
    double time;  // seconds after the guard was placed
    float z;
    int state;
    float yaw;
};

TEST_F(PoliceMoveTest, YoyoWalksBackAndForthPausingBeforeEachTurnAndWalk) {
    // Two points 6 apart at 3 units/s: 2 s a leg. Each waypoint: rotateDelay 0.5, the 0.3 s turn,
    // then moveDelay 1 (not before the very first walk).
    PoliceController* guard =
        Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 6}}, {5, 0, 5});
    guard->moveSpeed = 3;
    guard->moveDelay = 1;
    guard->rotateDelay = 0.5f;

    const std::vector<WalkSample> timeline{
        {0.1, 0, 0, 0},    // placed on point 0, facing point 1, waiting out rotateDelay
        {0.7, 0, 0, 0},    // the turn (already facing)
        {1.8, 3, 1, 0},    // halfway along the first leg, walking
        {3.0, 6, 0, 0},    // arrived: idle, rotateDelay before turning back
        {3.45, 6, 0, 90},  // halfway through the 0.3 s turn
        {4.2, 6, 0, 180},  // turned, waiting out moveDelay
        {5.6, 3, 1, 180},  // halfway back
        {6.9, 0, 0, 180},  // back at point 0
        {7.8, 0, 0, 0},    // turned round again, in moveDelay
        {9.4, 3, 1, 0}};   // on the way to point 1 again
    for (const WalkSample& s : timeline) {
        RunTo(s.time);
        EXPECT_NEAR(guard->transform()->position().z, s.z, 0.15) << "at " << s.time << " s";
        EXPECT_NEAR(guard->transform()->position().x, 0, 1e-4) << "at " << s.time << " s";
        EXPECT_EQ(State(*guard), s.state) << "at " << s.time << " s";
        EXPECT_NEAR(std::fmod(Yaw(*guard) + 360.0f, 360.0f), s.yaw, 2.0f) << "at " << s.time << " s";
    }
    EXPECT_EQ(guard->currentPointIndex, 1);
    EXPECT_EQ(guard->stepDirection, 1);
}

TEST_F(PoliceMoveTest, IncrementalLoopGoesStraightFromTheLastPointToTheFirst) {
    const std::vector<Vector3> square{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::incremental,
                                    {square[0], square[1], square[2], square[3]});
    guard->moveSpeed = 8;
    guard->moveDelay = 0.1f;
    guard->rotateDelay = 0.1f;

    // Each arrival (walking -> idle) at the nearest corner; on the leg 3 -> 0 the guard keeps x = 0.
    std::vector<int> arrivals;
    int previousState = 0;
    float largestXOnClosingLeg = 0;
    while (arrivals.size() < 6 && engine::Time::time() < 20) {
        Step(kFrame);
        // The body's own position: the transform follows it at the next physics step.
        const Vector3 p = guard->rb->position();
        if (!arrivals.empty() && arrivals.back() == 3 && State(*guard) == 1)
            largestXOnClosingLeg = std::max(largestXOnClosingLeg, std::abs(p.x));
        if (previousState == 1 && State(*guard) == 0) {
            int nearest = 0;
            for (int k = 1; k < 4; ++k)
                if (Vector3::Distance(p, square[k]) < Vector3::Distance(p, square[nearest])) nearest = k;
            EXPECT_LT(Vector3::Distance(p, square[nearest]), 0.05f);
            arrivals.push_back(nearest);
        }
        previousState = State(*guard);
    }
    EXPECT_EQ(arrivals, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_LT(largestXOnClosingLeg, 1e-3f);
}

TEST_F(PoliceMoveTest, ZeroSpeedStandsIdleOnTheFirstPointFacingTheSecond) {
    PoliceController* guard =
        Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{2, 0, 1}, {6, 0, 1}}, {-3, 0, -3});
    guard->moveSpeed = 0;
    Run(3);
    EXPECT_NEAR(Vector3::Distance(guard->transform()->position(), {2, 0, 1}), 0, 1e-4);
    EXPECT_NEAR(Yaw(*guard), 90, 0.01);
    EXPECT_EQ(State(*guard), 0);
    EXPECT_EQ(guard->currentPointIndex, 1);
}

struct BadChainCase {
    const char* what;
    std::vector<Vector3> points;
    const char* warning;
};

void PrintTo(const BadChainCase& c, std::ostream* os) {
    *os << c.what;
}
class PoliceBadChainTest : public PoliceFixture, public ::testing::WithParamInterface<BadChainCase> {};

TEST_P(PoliceBadChainTest, StandsStillWithAWarning) {
    const BadChainCase& c = GetParam();
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {}, {1, 0, 1});
    for (size_t k = 0; k < c.points.size(); ++k) {
        engine::GameObject* point = engine::GameObject::Create("P");
        point->transform()->SetPosition(c.points[k]);
        guard->listPoints.emplace_back(point->transform());
    }
    const Vector3 start = c.points.empty() ? Vector3(1, 0, 1) : c.points[0];
    Run(4);
    EXPECT_NEAR(Vector3::Distance(guard->transform()->position(), start), 0, 1e-4) << c.what;
    EXPECT_EQ(State(*guard), 0) << c.what;
    EXPECT_EQ(WarningsContaining(c.warning), 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Chains, PoliceBadChainTest,
    ::testing::Values(BadChainCase{"no waypoints", {}, "listPoints is empty"},
                      BadChainCase{"one waypoint", {{3, 0, 3}}, "waypoint 1 is outside its chain of 1"}));

}  // namespace
}  // namespace policetest
