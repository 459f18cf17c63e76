// Camera projections against hand-worked values on a 1000 x 500 screen, the main camera rule,
// and rendering into a texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/TempAssetsFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::TempAssetsFixture {
protected:
    // Defaults give a camera at the origin looking along +Z. The pointer returned is to a
    // component of the new GameObject, so callers must not delete it and must not use it once that
    // object is destroyed.
    Camera* MakeCamera(const std::string& name, Vector3 position = {}, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// One projection case. In screen, x and y are pixels from the bottom left and z is the depth along
// the view direction, not the distance to the point.
struct Projection {
    std::string name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    bool orthographic;
    Vector3 world;
    Vector3 screen;
};

TEST_F(CameraTest, WorldToScreenPointMatchesHandWorkedValuesAndInvertsExactly) {
    // Aspect 2. With a 90-degree vertical view, a point at distance d spans y in [-d, d] and
    // x in [-2d, 2d]; an orthographic size of 5 spans y in [-5, 5] and x in [-10, 10].
    const std::vector<Projection> cases = {
        {"straight ahead", {}, {}, false, {0, 0, 10}, {500, 250, 10}},
        {"up and right", {}, {}, false, {10, 5, 10}, {750, 375, 10}},
        {"down and left, nearer", {}, {}, false, {-5, -2.5f, 5}, {250, 125, 5}},
        {"camera moved", {1, 2, -10}, {}, false, {1, 2, 0}, {500, 250, 10}},
        {"yaw 90 faces +X, its right is -Z", {}, {0, 90, 0}, false, {10, 0, -5}, {625, 250, 10}},
        {"pitch 90 looks down, its up is +Z", {0, 10, 0}, {90, 0, 0}, false, {5, 0, 5}, {625, 375, 10}},
        {"behind the camera has negative depth", {}, {}, false, {0, 0, -4}, {500, 250, -4}},
        {"orthographic ignores distance", {}, {}, true, {5, 2.5f, 3}, {750, 375, 3}},
        {"orthographic far away", {}, {}, true, {-10, -5, 300}, {0, 0, 300}},
    };
    // Worked example, "up and right": at depth 10 the view spans x in [-20, 20] and y in [-10,
    // 10], so (10, 5) lies halfway from the centre to each edge. That is 0.75 of the viewport, or
    // pixel (750, 375).
    for (const Projection& c : cases) {
        Camera* camera = MakeCamera(c.name, c.cameraPosition, c.cameraEuler);
        camera->fieldOfView = 90;
        // The orthographic size is not set here, so the orthographic rows also depend on its
        // default being 5.
        camera->orthographic = c.orthographic;
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, c.name);
        // The way back is possible because screen.z keeps the depth; a pixel alone would only name
        // a ray. The row behind the camera shows that a negative depth survives the round trip as
        // well.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, c.name + " (back)");
        ExpectNear(camera->WorldToViewportPoint(c.world), {c.screen.x / 1000, c.screen.y / 500, c.screen.z},
                   c.name);
    }
}

// Guards against the two routes drifting apart: the matrices used for drawing and the conversions
// used for picking must put a point in the same place, or clicks would miss what is seen. The
// moved and tilted camera makes an error in axis order or sign show up.
TEST_F(CameraTest, TheRendererMatricesProjectLikeTheScreenConversions) {
    Camera* camera = MakeCamera("Cam", {3, 4, -7}, {20, -35, 0});
    camera->fieldOfView = 50;
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        const Matrix4x4 clipFromWorld = camera->projectionMatrix() * camera->worldToCameraMatrix();
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, 1, 5), Vector3(-4, 3, 1)}) {
            // MultiplyPoint has to divide by w here for the perspective pass to match, giving
            // coordinates from -1 to 1. Adding 1 and halving maps them to the viewport's 0 to 1.
            const Vector3 ndc = clipFromWorld.MultiplyPoint(p);
            const Vector3 viewport = camera->WorldToViewportPoint(p);
            EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4f) << ortho;
            EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4f) << ortho;
            EXPECT_NEAR(camera->worldToCameraMatrix().MultiplyPoint3x4(p).z, -viewport.z, 1e-4f)
                << "view space looks down -Z";
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
    Camera* camera = MakeCamera("Cam", {0, 1, -10});
    camera->fieldOfView = 90;
    camera->nearClipPlane = 0.5f;
    // The screen centre looks straight ahead, so the origin is the camera position moved 0.5 along
    // +Z: -10 becomes -9.5.
    Ray centre = camera->ScreenPointToRay({500, 250, 0});
    ExpectNear(centre.origin, {0, 1, -9.5f}, "origin");
    ExpectNear(centre.direction, {0, 0, 1}, "direction");
    Ray edge = camera->ScreenPointToRay({1000, 250, 0});
    ExpectNear(edge.direction, Vector3(2, 0, 1).normalized(), "right edge");
    // The near distance is measured along the view axis, not along the ray. The unnormalized
    // direction (2, 0, 1) advances 1 in depth, so half of it reaches the near plane at (1, 1,
    // -9.5); using the normalized direction would stop short.
    ExpectNear(edge.origin, Vector3(0, 1, -10) + Vector3(2, 0, 1) * 0.5f, "right edge origin");

    camera->orthographic = true;
    // Orthographic rays are parallel and differ only in origin. The top right corner is 10 right
    // and 5 up from the camera at height 1, hence (10, 6).
    Ray ortho = camera->ScreenPointToRay({1000, 500, 0});
    ExpectNear(ortho.origin, {10, 6, -9.5f}, "orthographic origin");
    ExpectNear(ortho.direction, {0, 0, 1}, "orthographic direction");
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSize) {
    Camera* camera = MakeCamera("Cam");
    EXPECT_EQ(camera->pixelWidth(), 1000);
    // Once a target is set, its size replaces the screen's in pixelWidth, pixelHeight and the
    // conversions, so the centre moves from (500, 250) to (100, 50).
    camera->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(camera->pixelWidth(), 200);
    EXPECT_EQ(camera->pixelHeight(), 100);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {100, 50, 5}, "centre of the texture");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Untagged");
    Camera* first = MakeCamera("First");
    first->gameObject()->SetTag("MainCamera");
    Camera* second = MakeCamera("Second");
    second->gameObject()->SetTag("MainCamera");
    // The untagged camera was made earlier but is passed over; of the two tagged ones, the one
    // created first wins.
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // With first disabled and second on an inactive object, no tagged camera is left, and main()
    // gives null rather than falling back to the untagged one.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "the tag is read at each call";
    // allCameras ignores tags but leaves out second, whose object is inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged, first}));

    Object::Destroy(first->gameObject());
    // The list is checked only after a step has run, so the test does not settle what it holds
    // between Destroy and that step.
    Step();
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged}));
}

TEST_F(CameraTest, RenderingIntoATextureThenReadingItBack) {
    Camera* camera = MakeCamera("Cam");
    camera->backgroundColor = Color(1, 0, 0, 1);
    auto target = std::make_shared<RenderTexture>(4, 2);
    camera->targetTexture = target;
    camera->Render();
    EXPECT_EQ(camera->renderCount(), 1);
    ASSERT_TRUE(target->IsCreated());
    // Index 7 is the last of the 4 x 2 pixels, so the clear colour has reached the end of the
    // buffer.
    EXPECT_EQ(target->pixels()[7], Color32(255, 0, 0, 255));

    Texture2D copy(3, 3);
    // ReadPixels takes its source from the static active render texture, not from the camera's
    // target. With none active it logs, and the new texture keeps its transparent black.
    copy.ReadPixels(Rect(0, 0, 4, 2), 0, 0);
    EXPECT_TRUE(log().Contains("Texture2D::ReadPixels: no render texture is active, nothing was read"));
    EXPECT_EQ(copy.GetPixel(0, 0), Color32(0, 0, 0, 0));

    RenderTexture::SetActive(target);
    // The block goes in at (0, 1), so its two rows land in rows 1 and 2 of the copy. It is 4 wide
    // and the copy only 3, so the last source column has nowhere to go.
    copy.ReadPixels(Rect(0, 0, 4, 2), 0, 1);
    EXPECT_EQ(copy.GetPixel(2, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(copy.GetPixel(1, 0), Color32(0, 0, 0, 0)) << "row 0 was not written";
    // The active texture is static state that does not belong to the camera, so it is put back to
    // null by hand.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(CameraTest, RenderTextureAssets) {
    Write("rendertextures/Capture.json", R"({"width": 720, "height": 1080})");
    Write("rendertextures/Bad.json", R"({"width": 0, "height": 10})");
    std::string error;
    auto capture = Resources::TryLoad<RenderTexture>("Capture", error);
    ASSERT_TRUE(capture) << error;
    EXPECT_EQ(capture->width(), 720);
    // The JSON gives no depth, so 24 is the default.
    EXPECT_EQ(capture->depth(), 24);
    EXPECT_FALSE(Resources::TryLoad<RenderTexture>("Bad", error));
    EXPECT_NE(error.find("\"width\" must be a whole number from 1 to 16384, not 0"), std::string::npos)
        << error;
}

}  // namespace
