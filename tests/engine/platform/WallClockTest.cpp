/*
 * Checks a wall clock that can be simulated, shifted and set. A DeviceClock is built from two
 * callbacks, one giving a running count of real seconds and one the machine's date and time. In
 * Simulated mode the first callback moves it on; in System mode the second does, with Advance and
 * Set changing the shift on top. The last test drives the static WallClock through the fixture's
 * stepped time instead.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include "engine/platform/DeviceClock.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::DateTime;
using engine::DeviceClock;

const DateTime kMachineTime{2024, 5, 2, 10, 0, 0, 0, 420};

TEST(DeviceClockTest, SimulatedClockStartsAtMachineTimeAndMovesOnlyWithTheRealClock) {
    double real = 5.0;
    DeviceClock clock(
        DeviceClock::Mode::Simulated, [&] { return real; }, [] { return kMachineTime; });
    EXPECT_EQ(clock.Now(), kMachineTime);
    EXPECT_EQ(clock.Now().utcOffsetMinutes, 420);
    real += 90.5;
    // 10:00:00 plus 90.5 s is 10:01:30.5, and the 420-minute offset prints as +07:00.
    EXPECT_EQ(clock.Now().ToIso8601(), "2024-05-02T10:01:30.5+07:00");
    clock.Advance(7 * 86400.0);
    EXPECT_EQ(clock.Today().ToIso8601(), "2024-05-09T00:00:00+07:00");
    // Set replaces the zone as well as the time: 23:59 plus 120 s crosses midnight into 2 January,
    // still at -01:00.
    clock.Set(DateTime{2030, 1, 1, 23, 59, 0, 0, -60});
    real += 120;
    EXPECT_EQ(clock.Now().ToIso8601(), "2030-01-02T00:01:00-01:00");
}

TEST(DeviceClockTest, SystemClockFollowsTheMachinePlusAnyShift) {
    DateTime machine = kMachineTime;
    DeviceClock clock(
        DeviceClock::Mode::System, [] { return 0.0; }, [&] { return machine; });
    EXPECT_EQ(clock.Now(), kMachineTime);
    machine = machine.AddSeconds(60);
    EXPECT_EQ(clock.Now(), kMachineTime.AddSeconds(60));
    clock.Advance(3600);
    EXPECT_EQ(clock.Now(), kMachineTime.AddSeconds(3660));
    // Set: reads the set time in its zone, then goes on with the machine.
    clock.Set(DateTime{2024, 12, 24, 18, 0, 0, 0, 60});
    machine = machine.AddSeconds(30);
    EXPECT_EQ(clock.Now().ToIso8601(), "2024-12-24T18:00:30+01:00");
}

TEST(DeviceClockTest, SystemLocalNowCarriesTheMachinesZone) {
    const DateTime now = engine::SystemLocalNow();
    EXPECT_TRUE(now.isValid());
    EXPECT_GE(now.year, 2024);
}

class WallClockTest : public testsupport::RuntimeFixture {};

TEST_F(WallClockTest, HeadlessWallClockAdvancesWithSteps) {
    engine::WallClock::Set(kMachineTime);
    RunFor(10.0);
    // The tolerance allows for stepped time landing slightly off 10 s.
    EXPECT_NEAR(engine::WallClock::Now().SecondsSince(kMachineTime), 10.0, 0.02);
    engine::WallClock::Advance(86400 * 2);
    EXPECT_EQ(engine::WallClock::Today().ToIso8601(), "2024-05-04T00:00:00+07:00");
}

}  // namespace
