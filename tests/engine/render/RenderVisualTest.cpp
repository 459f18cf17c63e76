// What the renderer puts on screen, checked as a person would look at it: objects where the camera
// places them, surfaces facing the right way and lit from above, transparency, lines, trails and
// particles, and the UI — text inside its rectangle, a popup over the level, progress bars filled
// by the right amount. Drawn offscreen with Mesa's software GL; colours are compared with
// tolerances so another driver's rounding does not matter.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RenderFixture.h"

namespace {

using namespace engine;

const Color32 kBackground{51, 51, 64, 255};

class RenderVisualTest : public testsupport::RenderFixture {
protected:
    // A camera looking straight down (screen up is world +Z), 10 units tall on screen, or the
    // level's kind of camera: perspective, high and tilted 55 degrees.
    Camera* TopCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(90, 0, 0));
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.2f, 0.2f, 0.25f, 1);
        return camera;
    }
    Camera* LevelCamera() {
        Camera* camera = TopCamera();
        camera->orthographic = false;
        camera->fieldOfView = 50;
        camera->transform()->SetPositionAndRotation({0, 8, -6}, Quaternion::Euler(55, 0, 0));
        return camera;
    }

    MeshRenderer* Shape(PrimitiveType type, const Vector3& position, const Vector3& scale,
                        const Color& colour, std::string shader = "Unlit/Color") {
        GameObject* go = GameObject::Create("Shape");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreatePrimitive(type);
        auto* renderer = go->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>();
        material->shader = std::move(shader);
        material->SetColor(colour);
        renderer->SetMaterial(material);
        return renderer;
    }

    // An overlay canvas the size of the screen.
    Transform* Canvas() {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<engine::Canvas>();
        return go->transform();
    }
    // A UI object with its rectangle's bottom-left corner at (x, y) on the screen.
    GameObject* Widget(Transform* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::CreateUI("Widget", parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return go;
    }
};

TEST_F(RenderVisualTest, ObjectsAppearWhereTheCameraPutsThem) {
    TopCamera();
    struct Case {
        Vector3 position;
        Color colour;
    };
    const Case cases[] = {
        {{-1.5f, 0, 2}, Color(0.95f, 0.55f, 0.16f)},  // upper left: orange
        {{1.5f, 0, -2}, Color(0.15f, 0.2f, 0.4f)},    // lower right: navy
        {{0, 0, 0}, Color(1, 1, 1)},                  // the centre: white
    };
    for (const Case& c : cases)
        Shape(PrimitiveType::Sphere, c.position, Vector3::one * 0.8f, c.colour);
    Step();
    Draw();
    for (const Case& c : cases)
        EXPECT_TRUE(Near(PixelAt(c.position), ToColor32(c.colour), 10))
            << c.position.x << "," << c.position.z;
    // Where nothing stands, the camera's background.
    EXPECT_TRUE(Near(PixelAt({1.5f, 0, 2}), kBackground, 6));
    EXPECT_TRUE(Near(PixelAt({-1.5f, 0, -2}), kBackground, 6));
    // Orange sits left of centre and above it, as the camera looks down with +Z up the screen.
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 30, kHeight / 2 + 40), ToColor32(cases[0].colour), 10));
}

TEST_F(RenderVisualTest, SolidsShowTheirOutsideLitFromAbove) {
    // A white box seen like the level: its top (lit by the light above) is the brightest face, the
    // face toward the camera is darker but clearly lit. Faces wound the wrong way would show the
    // box's inside (the dim floor of it) instead.
    LevelCamera();
    Shape(PrimitiveType::Cube, {0, 0.5f, 0}, {2, 1, 2}, Color::white, "Standard");
    Step();
    Draw();
    const Color32 top = PixelAt({0, 1, 0.5f});
    const Color32 front = PixelAt({0, 0.4f, -1});
    EXPECT_GT(top.r, 225) << int(top.r);
    EXPECT_LT(front.r, top.r - 20) << int(front.r) << " vs " << int(top.r);
    EXPECT_GT(front.r, 130) << int(front.r);
}

TEST_F(RenderVisualTest, TransparentSurfacesBlendWithWhatIsBehind) {
    TopCamera();
    Shape(PrimitiveType::Cube, {0, -0.5f, 0}, {10, 1, 10}, Color(0, 0, 1));
    Shape(PrimitiveType::Cube, {0, 0.5f, 0}, {2, 0.1f, 2}, Color(1, 0, 0, 0.5f), "Unlit/Transparent");
    Step();
    Draw();
    const Color32 mixed = PixelAt({0, 0, 0});
    EXPECT_NEAR(mixed.r, 128, 12);
    EXPECT_NEAR(mixed.b, 128, 12);
    EXPECT_TRUE(Near(PixelAt({2, 0, 2}), {0, 0, 255, 255}, 6));
}

TEST_F(RenderVisualTest, LinesTrailsAndParticlesAreDrawn) {
    TopCamera();
    GameObject* lineObject = GameObject::Create("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPositions({{-2.5f, 0, 3}, {2.5f, 0, 3}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Color(0, 1, 0);

    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->SetPosition({-2, 0, 0});
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = Color(1, 0, 1);
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i <= 20; ++i) {
        mover->transform()->SetPosition({-2.0f + 0.2f * i, 0, 0});
        Step();
    }

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetPosition({0, 0, -3});
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->startSpeed = 0;
    particles->startSize = 1;
    particles->startColor = Color(1, 1, 0);
    particles->Emit(5);
    Draw();

    EXPECT_TRUE(Near(PixelAt({0, 0, 3}), {0, 255, 0, 255}, 10));
    EXPECT_TRUE(Near(PixelAt({-1, 0, 0}), {255, 0, 255, 255}, 10)) << "the trail behind the mover";
    const Color32 spark = PixelAt({0, 0, -3});
    EXPECT_GT(spark.r, 200);
    EXPECT_GT(spark.g, 200);
    EXPECT_LT(spark.b, 120);
    EXPECT_TRUE(Near(PixelAt({0, 0, 1.5f}), kBackground, 6));
}

TEST_F(RenderVisualTest, TextIsDrawnInsideItsRectangle) {
    Transform* canvas = Canvas();
    Widget(canvas, 0, 0, kWidth, kHeight)->AddComponent<Image>()->color = Color::white;
    auto* text = Widget(canvas, 10, 120, 100, 40)->AddComponent<Text>();
    text->text = "MMM";
    text->fontSize = 30;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::black;
    Step();
    Draw();
    const Color32 black{0, 0, 0, 255};
    EXPECT_GT(ShareNear(Rect(10, 120, 100, 40), black, 90), 0.12f);
    // Nothing leaks out of the rectangle, and the rest of the screen is the white image.
    EXPECT_EQ(ShareNear(Rect(0, 0, kWidth, 115), black, 90), 0.0f);
    EXPECT_GT(ShareNear(Rect(0, 0, kWidth, 115), {255, 255, 255, 255}, 3), 0.99f);
}

TEST_F(RenderVisualTest, APopupIsDrawnOverTheLevelWithRoundedCorners) {
    TopCamera();
    Shape(PrimitiveType::Cube, {0, -0.5f, 0}, {20, 1, 20}, Color(0.3f, 0.7f, 0.3f));
    auto* panel = Widget(Canvas(), 20, 70, 80, 60)->AddComponent<Image>();
    panel->sprite = "Panel";
    panel->type = ImageType::Sliced;
    panel->color = Color(0.17f, 0.23f, 0.33f);
    Step();
    Draw();
    const Color32 floor = ToColor32(Color(0.3f, 0.7f, 0.3f));
    EXPECT_TRUE(Near(Pixel(60, 100), ToColor32(panel->color), 8)) << "the panel's middle";
    EXPECT_TRUE(Near(Pixel(5, 5), floor, 8)) << "the level around it";
    EXPECT_TRUE(Near(Pixel(20, 70), floor, 30)) << "the corner is rounded off";
    EXPECT_TRUE(Near(Pixel(60, 71), ToColor32(panel->color), 8)) << "the bottom edge";
}

TEST_F(RenderVisualTest, FilledImagesShowTheirFillAmount) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        std::vector<std::pair<Vector2, bool>> probes;  // fractions of the bar, and whether filled
        std::string sprite = "";                       // a rounded bar keeps its rounded ends
    };
    const std::vector<Case> cases = {
        {"horizontal 30% from the left",
         FillMethod::Horizontal,
         0,
         0.3f,
         {{{0.1f, 0.5f}, true}, {{0.25f, 0.5f}, true}, {{0.4f, 0.5f}, false}, {{0.9f, 0.5f}, false}}},
        {"horizontal 30% from the right",
         FillMethod::Horizontal,
         1,
         0.3f,
         {{{0.1f, 0.5f}, false}, {{0.9f, 0.5f}, true}}},
        {"vertical half from the bottom",
         FillMethod::Vertical,
         0,
         0.5f,
         {{{0.5f, 0.2f}, true}, {{0.5f, 0.8f}, false}}},
        {"empty", FillMethod::Horizontal, 0, 0.0f, {{{0.05f, 0.5f}, false}, {{0.5f, 0.5f}, false}}},
        {"full", FillMethod::Horizontal, 0, 1.0f, {{{0.05f, 0.5f}, true}, {{0.95f, 0.5f}, true}}},
        {"rounded bar 60%",
         FillMethod::Horizontal,
         0,
         0.6f,
         {{{0.3f, 0.5f}, true}, {{0.55f, 0.5f}, true}, {{0.65f, 0.5f}, false}, {{0.002f, 0.02f}, false}},
         "ProgressBar"},
        // Radial from the bottom, clockwise: half a turn covers the left half.
        {"radial half", FillMethod::Radial360, 0, 0.5f, {{{0.2f, 0.5f}, true}, {{0.8f, 0.5f}, false}}},
    };
    const Rect bar(10, 80, 100, 40);
    const Color fill(1, 0.8f, 0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::CreateUI("Root");
        root->AddComponent<engine::Canvas>();
        Widget(root->transform(), 0, 0, kWidth, kHeight)->AddComponent<Image>()->color = Color::black;
        auto* image = Widget(root->transform(), bar.x, bar.y, bar.width, bar.height)->AddComponent<Image>();
        image->sprite = c.sprite;
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        image->color = fill;
        Step();
        Draw();
        for (const auto& [at, filled] : c.probes) {
            const Color32 p = Pixel(static_cast<int>(bar.x + at.x * bar.width),
                                    static_cast<int>(bar.y + at.y * bar.height));
            EXPECT_EQ(Near(p, ToColor32(fill), 10), filled) << at.x << "," << at.y;
        }
        Object::DestroyImmediate(root);
    }
}

// A second camera draws into a render texture: a RawImage naming it shows that picture in the UI
// (the skin preview), and Camera::Render copies the pixels back for the game to read (the level-end
// capture).
TEST_F(RenderVisualTest, ACameraDrawsIntoItsTextureForTheUiAndForTheGame) {
    TopCamera();
    Shape(PrimitiveType::Cube, {50, 0, 0}, Vector3::one * 4,
          Color(1, 0, 0));  // only the preview camera sees it
    GameObject* previewObject = GameObject::Create("Preview Camera");
    previewObject->transform()->SetPositionAndRotation({50, 10, 0}, Quaternion::Euler(90, 0, 0));
    auto* preview = previewObject->AddComponent<Camera>();
    preview->orthographic = true;
    preview->orthographicSize = 1;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = Color(0, 0, 1, 1);
    auto texture = std::make_shared<RenderTexture>(32, 32);
    texture->name = "Preview";
    preview->targetTexture = texture;

    auto* raw = Widget(Canvas(), 10, 10, 40, 40)->AddComponent<RawImage>();
    raw->texture = "Preview";
    Step();
    Draw();
    EXPECT_TRUE(Near(Pixel(30, 30), {255, 0, 0, 255}, 10)) << "the preview shows the red cube";
    EXPECT_TRUE(Near(PixelAt({0, 0, 0}), kBackground, 6)) << "the main view does not";

    preview->Render();
    ASSERT_TRUE(texture->IsCreated());
    const Color32 centre = texture->pixels()[16 * 32 + 16];
    EXPECT_TRUE(Near(centre, {255, 0, 0, 255}, 10))
        << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
}

// A mask clips what lies under it to its rectangle; a group's alpha fades everything under it.
TEST_F(RenderVisualTest, MasksClipAndGroupsFade) {
    Transform* canvas = Canvas();
    Widget(canvas, 0, 0, kWidth, kHeight)->AddComponent<Image>()->color = Color::black;
    GameObject* masked = Widget(canvas, 20, 20, 40, 40);
    masked->AddComponent<RectMask2D>();
    // A white square twice the mask's size, centred on it: only the mask's part shows.
    auto* rt = static_cast<RectTransform*>(GameObject::CreateUI("Big", masked->transform())->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({80, 80});
    rt->gameObject()->AddComponent<Image>()->color = Color::white;

    GameObject* faded = Widget(canvas, 70, 120, 40, 40);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Widget(faded->transform(), 0, 0, 40, 40)->AddComponent<Image>()->color = Color::white;
    Step();
    Draw();
    EXPECT_TRUE(Near(Pixel(40, 40), {255, 255, 255, 255}, 6)) << "inside the mask";
    EXPECT_TRUE(Near(Pixel(10, 40), {0, 0, 0, 255}, 6)) << "left of the mask";
    EXPECT_TRUE(Near(Pixel(40, 70), {0, 0, 0, 255}, 6)) << "above the mask";
    EXPECT_NEAR(Pixel(90, 140).r, 128, 8) << "half the group's white over black";
}

// A world-space canvas (the level's billboard) is drawn in the level, where the camera sees it.
TEST_F(RenderVisualTest, AWorldSpaceCanvasIsDrawnInTheLevel) {
    TopCamera();
    GameObject* board = GameObject::CreateUI("Board");
    board->SetActive(false);  // a world-space canvas from the start, as a scene file makes it
    auto* canvas = board->AddComponent<engine::Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    board->SetActive(true);
    auto* rt = static_cast<RectTransform*>(board->transform());
    rt->SetSizeDelta({100, 100});
    // 100 canvas units make 2 world units; lying flat, facing the camera above.
    board->transform()->SetLocalScale(Vector3::one * 0.02f);
    board->transform()->SetPositionAndRotation({1.5f, 0, -2}, Quaternion::Euler(90, 0, 0));
    auto* image = GameObject::CreateUI("Panel", board->transform())->AddComponent<Image>();
    auto* panel = static_cast<RectTransform*>(image->transform());
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    image->color = Color(0.9f, 0.2f, 0.6f);
    Step();
    Draw();
    EXPECT_TRUE(Near(PixelAt({1.5f, 0, -2}), ToColor32(image->color), 10));
    EXPECT_TRUE(Near(PixelAt({1.5f, 0, -3.5f}), kBackground, 6)) << "beyond its two units";
}

}  // namespace
