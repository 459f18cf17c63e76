/*
 * Checks the static Screen state against a Runtime that each test builds first: its size, its safe
 * area and its sleep timeout.
 */
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include "support/RuntimeFixture.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::SleepTimeout;

TEST(ScreenTest, SizeComesFromTheRunOptionsAndTheSafeAreaIsTheWholeScreenUntilSet) {
    engine::RuntimeOptions options;
    options.screenWidth = 1440;
    options.screenHeight = 1920;
    engine::Runtime runtime(options);
    EXPECT_EQ(Screen::width(), 1440);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1440, 1920}));
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // Compares with the raw number, so NeverSleep has to keep the value -1.
    EXPECT_EQ(Screen::sleepTimeout(), -1);
}

TEST(ScreenTest, SafeAreaStaysInsideTheScreenWhenTheScreenShrinks) {
    engine::Runtime runtime;
    Screen::SetResolution(1080, 2400);
    // A notch of 100 px at the top and a gesture bar of 60 px at the bottom.
    Screen::SetSafeArea({0, 60, 1080, 2240});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 60, 1080, 2240}));
    Screen::SetResolution(1000, 2000);
    // The area is cut at the new edges while its origin stays: the width drops from 1080 to 1000,
    // and the height becomes 2000 - 60 = 1940.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 60, 1000, 1940}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1000, 2000}));
    // Zero and negative sizes are raised to 1 on each axis.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
