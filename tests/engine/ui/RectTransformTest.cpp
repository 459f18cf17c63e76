// RectTransform layout and the canvas fitting the screen.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

namespace {

// Builds small trees of UI rectangles and compares their corners, sizes and positions with values
// worked out by hand. Anchors pick a reference point or span in the parent, the anchored position
// offsets the pivot from it, and the size delta is added to the anchored span. One parameterised
// suite runs this arithmetic inside a fixed parent, and another checks how a canvas scaler turns a
// screen size into a scale factor. The remaining tests change a parent, a local position or the
// screen afterwards and check which values stay and which follow. Changes to the screen or scaler
// after the canvas exists need a Step before they are read.
class RectTransformTest : public uitest::UiFixture {};

// The first five vectors are the child's layout input and the last two are the expected result.
// The size is not stored separately, because the test derives it as topRight minus bottomLeft.
struct CornerCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 bottomLeft, topRight;  // world corners inside a 1000 x 500 parent whose corner is at (0, 0)
};

class RectCorners : public RectTransformTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RectCorners, PlacesTheRectangleInItsParent) {
    const CornerCase& c = GetParam();
    GameObject* parentObject = GameObject::CreateUI("Parent");
    RectTransform* parent = Rect(parentObject);
    // A pivot at the bottom left puts that corner on the parent's own position, the origin, so the
    // expected corners can be read directly as coordinates from 0 to 1000 and 0 to 500.
    parent->SetPivot(Vector2::zero);
    parent->SetSizeDelta({1000, 500});
    RectTransform* child = Rect(GameObject::CreateUI("Child", parent));
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);

    // Index 0 is the bottom left corner and index 2 the top right, diagonally opposite, so these
    // two fix the whole rectangle.
    auto corners = child->GetWorldCorners();
    EXPECT_EQ(Vector2(corners[0]), c.bottomLeft);
    EXPECT_EQ(Vector2(corners[2]), c.topRight);
    EXPECT_EQ(child->rect().size(), c.topRight - c.bottomLeft);
}

// StretchedWithMargins shows the arithmetic: the anchors span 1000 x 500, the size delta of (-40,
// -20) leaves 960 x 480, and centring that on (500, 250) gives corners (20, 10) and (980, 490). In
// TopLeftCorner the pivot lands at (0 + 10, 500 - 20) = (10, 480), and the 100 x 50 rectangle
// hangs down and right from it. The names become part of the test names, where GoogleTest wants
// letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectCorners,
    ::testing::Values(
        CornerCase{"CentredDefault",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 100},
                   {450, 200},
                   {550, 300}},
        CornerCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 430}, {110, 480}},
        CornerCase{
            "StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {980, 490}},
        CornerCase{"StretchedHorizontallyAtBottom",
                   {0, 0},
                   {1, 0},
                   {0.5f, 0},
                   {0, 30},
                   {0, 60},
                   {0, 30},
                   {1000, 90}},
        CornerCase{"PivotAtRightEdge",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {1, 0.5f},
                   {0, 0},
                   {200, 100},
                   {300, 200},
                   {500, 300}}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredLayout) {
    RectTransform* parent = Rect(GameObject::CreateUI("Parent"));
    parent->SetSizeDelta({400, 400});
    RectTransform* stretched = Rect(GameObject::CreateUI("Stretched", parent));
    stretched->SetAnchors(Vector2::zero, Vector2::one);
    stretched->SetSizeDelta({-20, -20});
    RectTransform* corner = Rect(GameObject::CreateUI("Corner", stretched));
    corner->SetAnchors(Vector2::one, Vector2::one);
    corner->SetSizeDelta({10, 10});
    corner->SetAnchoredPosition({-5, -5});

    // The parent alone is resized. Both descendants have to follow from their stored anchors, with
    // no setter called on them: 800 - 20 = 780 and 600 - 20 = 580.
    parent->SetSizeDelta({800, 600});
    EXPECT_EQ(stretched->size(), Vector2(780, 580));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-5, -5));
    // The stretched rectangle is centred on the origin, so its top right is (390, 290). The
    // corner's centre sits 5 in from there and its half size of 5 reaches back out.
    EXPECT_EQ(Vector2(corner->GetWorldCorners()[2]), Vector2(390 - 5 + 5, 290 - 5 + 5));
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* parent = Rect(GameObject::CreateUI("Parent"));
    parent->SetSizeDelta({400, 400});
    RectTransform* child = Rect(GameObject::CreateUI("Child", parent));
    child->SetAnchors(Vector2::one, Vector2::one);  // reference point (200, 200) in the parent
    child->SetLocalPosition({150, 120, 7});
    // The anchored position is the local position minus the reference point: 150 - 200 = -50 and
    // 120 - 200 = -80. The z value has no part in it and must survive.
    EXPECT_EQ(child->anchoredPosition(), Vector2(-50, -80));
    EXPECT_FLOAT_EQ(child->localPosition().z, 7.0f);
    // Setting x alone recomputes x as 200 - 10 = 190 and has to leave y and z as they were.
    child->SetAnchoredPositionX(-10);
    EXPECT_EQ(child->localPosition(), Vector3(190, 120, 7));
}

TEST_F(RectTransformTest, ReparentingWithoutKeepingTheWorldPoseKeepsTheAnchoredLayout) {
    RectTransform* a = Rect(GameObject::CreateUI("A"));
    a->SetSizeDelta({400, 400});
    RectTransform* b = Rect(GameObject::CreateUI("B"));
    b->SetSizeDelta({1000, 1000});
    b->SetLocalPosition({2000, 0, 0});
    RectTransform* child = Rect(GameObject::CreateUI("Child", a));
    child->SetAnchors(Vector2::zero, Vector2::zero);
    child->SetAnchoredPosition({10, 10});

    // With false the anchored values win and the world position changes. The child is now measured
    // from B's bottom left corner, which is (2000 - 500, -500).
    child->SetParent(b, false);
    EXPECT_EQ(child->anchoredPosition(), Vector2(10, 10));
    EXPECT_EQ(Vector2(child->position()), Vector2(2000 - 500 + 10, -500 + 10));

    const Vector3 world = child->position();
    // With true the world position wins, so the anchored position is recomputed against A's bottom
    // left corner at (-200, -200), which is why 200 is added on both axes.
    child->SetParent(a, true);
    EXPECT_EQ(child->position(), world);
    EXPECT_EQ(child->anchoredPosition(), Vector2(world.x + 200, world.y + 200));
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInPixels) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* topRight = Rect(GameObject::CreateUI("TopRight", canvas->transform()));
    topRight->SetAnchors(Vector2::one, Vector2::one);
    topRight->SetPivot(Vector2::one);
    topRight->SetSizeDelta({100, 100});
    EXPECT_EQ(Rect(canvas)->size(), Vector2(1080, 1920));
    EXPECT_EQ(Vector2(topRight->GetWorldCorners()[2]), Vector2(1080, 1920));

    Screen::SetResolution(720, 1280);
    // The canvas takes up the new resolution during a frame, so the corners are read after one.
    Step();
    EXPECT_EQ(Vector2(topRight->GetWorldCorners()[2]), Vector2(720, 1280));
    // The rectangle now covers x from 620 to 720 and y from 1180 to 1280. The first point is just
    // inside the top right corner, and the second misses on x alone.
    EXPECT_TRUE(topRight->ContainsScreenPoint({719, 1279}));
    EXPECT_FALSE(topRight->ContainsScreenPoint({600, 1279}));
}

// One screen size and match value, with the scale factor expected for a 1080 x 1920 reference
// resolution.
struct ScalerCase {
    int width, height;
    float match;
    float scale;
};

class CanvasScaling : public RectTransformTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScaling, ScaleWithScreenSizeMatchesWidthOrHeight) {
    const ScalerCase& c = GetParam();
    Screen::SetResolution(c.width, c.height);
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = c.match;
    // The canvas is added last, when the scaler is already configured, because its scale factor is
    // read straight away without a frame in between.
    auto* canvas = go->AddComponent<Canvas>();

    EXPECT_NEAR(canvas->appliedScaleFactor(), c.scale, 1e-4f);
    const float applied = canvas->appliedScaleFactor();
    // The canvas size is in scaled units, so size times scale must give back the screen in pixels.
    // For 1536 x 2048 at match 0 the canvas is 1080 x 1440 units at scale 1.4222.
    EXPECT_NEAR(Rect(go)->size().x * applied, static_cast<float>(c.width), 0.01f);
    EXPECT_NEAR(Rect(go)->size().y * applied, static_cast<float>(c.height), 0.01f);
    EXPECT_NEAR(Rect(go)->localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(Rect(go)->localScale().z, c.scale, 1e-4f)
        << "uniform: a camera and a model under the canvas keep the picture they make at any size";
}

// Match 0 takes the width ratio and match 1 the height ratio. For 1536 x 2048 these are 1536 /
// 1080 = 1.4222 and 2048 / 1920 = 1.0667, and match 0.5 gives the square root of their product,
// about 1.2317. The 2160 x 1080 case shows that width is ignored at match 1: 1080 / 1920 = 0.5625.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaling,
    ::testing::Values(ScalerCase{1080, 1920, 0.0f, 1.0f}, ScalerCase{1080, 1920, 1.0f, 1.0f},
                      ScalerCase{720, 1280, 0.0f, 0.6666667f}, ScalerCase{1536, 2048, 0.0f, 1.4222222f},
                      ScalerCase{1536, 2048, 1.0f, 1.0666667f},
                      // Halfway in log space: the geometric mean.
                      ScalerCase{1536, 2048, 0.5f, 1.2316963f}, ScalerCase{2160, 1080, 1.0f, 0.5625f}));

TEST_F(RectTransformTest, ScalerChangesApplyOnTheNextFrame) {
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    auto* canvas = go->AddComponent<Canvas>();
    // Both ratios are 1.5 here (1080 / 720 and 1920 / 1280), so the match value makes no
    // difference yet.
    EXPECT_NEAR(canvas->appliedScaleFactor(), 1.5f, 1e-4f);
    scaler->matchWidthOrHeight = 1.0f;
    Screen::SetResolution(1536, 2048);
    Step();
    // The height ratio is 2048 / 1280 = 1.6, while the width ratio would be 2.1333. The result
    // therefore shows that both the new match value and the new screen size were picked up.
    EXPECT_NEAR(canvas->appliedScaleFactor(), 1.6f, 1e-4f);
}

}  // namespace
