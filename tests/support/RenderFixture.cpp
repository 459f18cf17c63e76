/*
 * Gives visual tests one offscreen window per test suite and a new Runtime with its renderer per
 * test. Draw fills image_, and the pixel helpers read only that copy, so a test must draw again
 * after changing the scene. The Runtime has to go before the window, which holds the surface its
 * GL objects live on.
 */
#include "support/RenderFixture.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Camera.h"

namespace testsupport {

using namespace engine;

GameWindow* RenderFixture::window_ = nullptr;
std::string RenderFixture::windowError_;

void RenderFixture::SetUpTestSuite() {
    window_ = new GameWindow();
    WindowOptions options;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    options.offscreen = true;
    // A failure is only remembered here. The null window makes SetUp fail each test with the
    // stored reason.
    if (!window_->Open(options, windowError_)) {
        delete window_;
        window_ = nullptr;
    }
}

void RenderFixture::TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
}

namespace {
// The same size as the window, so that screen points from the camera fall on the matching pixels
// of the picture.
RuntimeOptions ScreenOptions() {
    RuntimeOptions o;
    o.screenWidth = RenderFixture::kWidth;
    o.screenHeight = RenderFixture::kHeight;
    return o;
}
}  // namespace

RenderFixture::RenderFixture() : runtime_(std::make_unique<Runtime>(ScreenOptions())) {}

void RenderFixture::SetUp() {
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on a working
    // renderer.
    ASSERT_TRUE(window_) << "no offscreen GL surface: " << windowError_;
    std::string error;
    SceneRenderer& renderer = runtime_->Get<SceneRenderer>();
    ASSERT_TRUE(renderer.Initialise(error)) << error;
    renderer.SetDrawableSize(window_->drawableWidth(), window_->drawableHeight());
}

void RenderFixture::TearDown() {
    // The renderer frees its GL objects while the surface still exists.
    runtime_.reset();
}

const Bitmap& RenderFixture::Draw() {
    SceneRenderer& renderer = runtime_->Get<SceneRenderer>();
    renderer.DrawFrame();
    // The returned reference is to image_, so the next Draw replaces what it shows.
    image_ = renderer.ReadScreen();
    return image_;
}

Color32 RenderFixture::Pixel(int x, int y) const {
    // Outside the picture, or before the first Draw, the answer is a default Color32 and not an
    // error.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {};
    return image_.at(x, y);
}

Color32 RenderFixture::PixelAt(const Vector3& world) const {
    const Vector3 p = Camera::main()->WorldToScreenPoint(world);
    // floor keeps points just off the edge outside: -0.5 becomes -1, where a plain cast would give
    // column 0.
    return Pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Alpha is not compared.
bool RenderFixture::Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Color32 RenderFixture::ToColor32(const Color& c) {
    auto byte = [](float v) {
        // Clamps before scaling, so values beyond 0 to 1 cannot wrap around in the byte; 0.5 gives
        // 127.5 and rounds to 128.
        return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

float RenderFixture::ShareNear(const Rect& area, Color32 colour, int tolerance) const {
    int total = 0, near = 0;
    // The upper edges are excluded: x from 10 to 20 covers ten columns. Pixels outside the picture
    // still count towards the total, and an empty area gives 0.
    for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
            ++total;
            if (Near(Pixel(x, y), colour, tolerance)) ++near;
        }
    return total ? static_cast<float>(near) / static_cast<float>(total) : 0;
}

void RenderFixture::Keep(const std::string& name) const {
    std::string error;
    WritePng(name + ".png", image_, error);
}

}  // namespace testsupport
