// The window's pointers: where a click lands on the logical screen through the letterboxed,
// possibly high-density window, and which pointer id each finger gets.
#include <gtest/gtest.h>

#include "engine/app/WindowPointers.h"

namespace {

using namespace engine;

TEST(WindowPointersTest, WindowPointsLandOnTheLogicalScreen) {
    struct Case {
        const char* name;
        WindowGeometry geometry;
        Vector2 window, screen;
    };
    // A 1080x1920 screen in a 540x960 window; the same window twice as dense; a wide window that
    // letterboxes the screen into its middle third.
    const WindowGeometry half{{540, 960}, {540, 960}, {0, 0, 540, 960}, {1080, 1920}};
    const WindowGeometry dense{{540, 960}, {1080, 1920}, {0, 0, 1080, 1920}, {1080, 1920}};
    const WindowGeometry wide{{1620, 960}, {1620, 960}, {540, 0, 540, 960}, {1080, 1920}};
    const Case cases[] = {
        {"top-left corner", half, {0, 0}, {0, 1920}},
        {"bottom-right corner", half, {540, 960}, {1080, 0}},
        {"centre", half, {270, 480}, {540, 960}},
        {"dense centre", dense, {270, 480}, {540, 960}},
        {"dense near the top", dense, {100, 10}, {200, 1900}},
        {"letterboxed centre", wide, {810, 480}, {540, 960}},
        {"left of the letterbox", wide, {270, 480}, {-540, 960}},
    };
    for (const Case& c : cases) {
        const Vector2 p = c.geometry.ToScreen(c.window);
        EXPECT_NEAR(p.x, c.screen.x, 0.01f) << c.name;
        EXPECT_NEAR(p.y, c.screen.y, 0.01f) << c.name;
    }
}

TEST(WindowPointersTest, FingersTakeTheLowestFreeIdAndTheFirstIsZeroWhileTheMouseIsUp) {
    FingerPointers fingers;
    EXPECT_EQ(fingers.Down(700, false), 0) << "the first finger doubles as the mouse";
    EXPECT_EQ(fingers.Down(701, false), 1);
    EXPECT_EQ(fingers.Down(701, false), -1) << "a finger already down";
    EXPECT_EQ(fingers.Up(700), 0);
    EXPECT_EQ(fingers.Find(700), -1);
    EXPECT_EQ(fingers.Down(702, false), 0) << "the freed id is reused";
    EXPECT_EQ(fingers.Down(703, false), 2);
    EXPECT_EQ(fingers.Up(999), -1);

    FingerPointers withMouse;
    EXPECT_EQ(withMouse.Down(1, true), 1) << "pointer 0 is the mouse while its button is down";
    EXPECT_EQ(withMouse.Down(2, false), 0);
}

}  // namespace
