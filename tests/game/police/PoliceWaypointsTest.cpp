// The waypoint chain rules shared by walking and facing guards: the step after each point for both
// move types and both directions, and which turns of a facing guard keep their pause when it
// pauses at the chain's ends only.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "game/police/PoliceWaypoints.h"

namespace game {
namespace {

struct AdvanceCase {
    const char* what;
    PoliceMoveType moveType;
    int count;
    WaypointStep from;
    WaypointStep expected;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.what;
}
class AdvanceWaypointTest : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceWaypointTest, NextStep) {
    const AdvanceCase& c = GetParam();
    const WaypointStep next = AdvanceWaypoint(c.moveType, c.from, c.count);
    EXPECT_EQ(next.index, c.expected.index) << c.what;
    EXPECT_EQ(next.direction, c.expected.direction) << c.what;
}

constexpr PoliceMoveType kYoyo = PoliceMoveType::yoyo;
constexpr PoliceMoveType kLoop = PoliceMoveType::incremental;

INSTANTIATE_TEST_SUITE_P(
    Chains, AdvanceWaypointTest,
    ::testing::Values(AdvanceCase{"yoyo inside, forward", kYoyo, 4, {1, 1}, {2, 1}},
                      AdvanceCase{"yoyo inside, backward", kYoyo, 4, {2, -1}, {1, -1}},
                      AdvanceCase{"yoyo at the last point turns back", kYoyo, 4, {3, 1}, {2, -1}},
                      AdvanceCase{"yoyo at the first point turns forward", kYoyo, 4, {0, -1}, {1, 1}},
                      AdvanceCase{"yoyo two points: last back to first", kYoyo, 2, {1, 1}, {0, -1}},
                      AdvanceCase{"yoyo two points: first on to last", kYoyo, 2, {0, -1}, {1, 1}},
                      AdvanceCase{"yoyo beyond the last point steps back", kYoyo, 4, {5, 1}, {4, -1}},
                      // Directions the chain's ends do not expect step off the chain; the guard refuses
                      // such an index before using it.
                      AdvanceCase{"yoyo forward at the first point", kYoyo, 4, {0, 1}, {-1, -1}},
                      AdvanceCase{"yoyo backward at the last point", kYoyo, 2, {1, -1}, {2, 1}},
                      AdvanceCase{"incremental inside, forward", kLoop, 4, {2, 1}, {3, 1}},
                      AdvanceCase{"incremental inside, backward", kLoop, 4, {2, -1}, {1, -1}},
                      AdvanceCase{"incremental at the last point closes the loop", kLoop, 4, {3, 1}, {0, 1}},
                      AdvanceCase{"incremental last keeps a backward direction", kLoop, 4, {3, -1}, {0, -1}},
                      AdvanceCase{"incremental at the first point heads forward", kLoop, 4, {0, -1}, {1, 1}},
                      AdvanceCase{"incremental beyond the last point restarts", kLoop, 4, {7, 1}, {0, 1}},
                      AdvanceCase{"one point, yoyo", kYoyo, 1, {0, -1}, {1, 1}},
                      AdvanceCase{"one point, incremental: index 1 is outside", kLoop, 1, {1, 1}, {0, 1}}));

// Steps a chain from `start` and lists the indices visited.
std::vector<int> Walk(PoliceMoveType type, int count, WaypointStep start, int steps) {
    std::vector<int> visited{start.index};
    WaypointStep step = start;
    for (int k = 0; k < steps; ++k) {
        step = AdvanceWaypoint(type, step, count);
        visited.push_back(step.index);
    }
    return visited;
}

TEST(WaypointChainTest, YoyoGoesBackAndForthIncrementalLoops) {
    // A walking guard starts at point 0 heading for point 1.
    EXPECT_EQ(Walk(kYoyo, 4, {1, 1}, 7), (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
    EXPECT_EQ(Walk(kYoyo, 2, {1, 1}, 4), (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(Walk(kLoop, 4, {1, 1}, 6), (std::vector<int>{1, 2, 3, 0, 1, 2, 3}));
    // A facing guard going backwards over a reversed incremental list starts at its last point.
    EXPECT_EQ(Walk(kLoop, 3, {2, -1}, 4), (std::vector<int>{2, 0, 1, 2, 0}));
}

struct PauseCase {
    const char* what;
    int count;
    WaypointStep to;
    bool pauses;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.what;
}
class ChainEndPauseTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ChainEndPauseTest, PausesOnlyLeavingAnEnd) {
    const PauseCase& c = GetParam();
    EXPECT_EQ(TurnsAwayFromChainEnd(c.to, c.count), c.pauses) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ChainEndPauseTest,
    ::testing::Values(PauseCase{"first to second", 4, {1, 1}, true},
                      PauseCase{"second to third", 4, {2, 1}, false},
                      PauseCase{"third to last", 4, {3, 1}, false},
                      PauseCase{"yoyo: last back to third", 4, {2, -1}, true},
                      PauseCase{"yoyo: second back to first", 4, {0, -1}, false},
                      PauseCase{"incremental: last jumps to first (previous is -1)", 4, {0, 1}, false},
                      PauseCase{"reversed incremental: last to first (previous is 1)", 3, {0, -1}, false},
                      PauseCase{"two points: both turns leave an end", 2, {0, -1}, true}));

}  // namespace
}  // namespace game
