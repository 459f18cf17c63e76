#pragma once
// Visual tests: a fresh headless Runtime per test with the real GL renderer on an offscreen
// surface (SDL's offscreen driver on Mesa's software GL: no display needed), and helpers that
// look at the picture the way a person would — colours at the places where things should be,
// with tolerances that survive driver differences.

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/GameWindow.h"
#include "engine/core/Core.h"
#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SceneRenderer.h"

namespace testsupport {

class RenderFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 200;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    RenderFixture();
    void SetUp() override;
    void TearDown() override;

    engine::Runtime& runtime() { return *runtime_; }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    // Draws the scene and reads it back.
    const engine::Bitmap& Draw();
    const engine::Bitmap& image() const { return image_; }
    engine::Color32 Pixel(int x, int y) const;
    // The pixel under a world point, through the main camera.
    engine::Color32 PixelAt(const engine::Vector3& world) const;
    // The share of pixels in the rectangle (screen pixels) whose colour is within `tolerance`
    // (0..255 per channel) of `colour`.
    float ShareNear(const engine::Rect& area, engine::Color32 colour, int tolerance) const;
    // Saves the picture next to the test binary's working folder, for a person to look at when a
    // check fails.
    void Keep(const std::string& name) const;

    static engine::Color32 ToColor32(const engine::Color& c);
    static bool Near(engine::Color32 a, engine::Color32 b, int tolerance);

private:
    static engine::GameWindow* window_;
    static std::string windowError_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Bitmap image_;
};

}  // namespace testsupport
