// The images materials and UI graphics name: a PNG among the assets wins over the built-in image of
// the same name, every built-in sprite is a real shape, an unknown name is reported once, and
// Image::SetNativeSize takes the sprite's pixel size.
#include <gtest/gtest.h>

#include "engine/render/ProceduralArt.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/TempAssetsFixture.h"

namespace {

using namespace engine;

class TextureLibraryTest : public testsupport::TempAssetsFixture {
protected:
    TextureLibrary& library() { return runtime().Get<TextureLibrary>(); }
};

TEST_F(TextureLibraryTest, EveryBuiltinSpriteIsAShapeWithEdges) {
    for (const std::string& name : BuiltinSpriteNames()) {
        const SpriteImage* sprite = library().Sprite(name);
        ASSERT_TRUE(sprite) << name;
        int opaque = 0, clear = 0;
        for (const Color32& p : sprite->bitmap.pixels) {
            opaque += p.a > 200;
            clear += p.a < 20;
        }
        EXPECT_GT(opaque, 0) << name << " draws something";
        EXPECT_GT(clear, 0) << name << " has a shape, not a filled square";
    }
    // An "Off" icon is the "On" one struck through.
    EXPECT_NE(library().Sprite("IconMusicOn")->bitmap.pixels,
              library().Sprite("IconMusicOff")->bitmap.pixels);
    EXPECT_EQ(library().Sprite("IconMusicOn")->bitmap.pixels, library().Sprite("IconMusic")->bitmap.pixels);
    EXPECT_FALSE(log().Contains("warning"));
}

TEST_F(TextureLibraryTest, AnAssetImageWinsOverTheBuiltinOneAndSetsTheNativeSize) {
    Bitmap small(10, 6, {255, 0, 0, 255});
    std::string error;
    std::filesystem::create_directories(runtime().assetsDir() / "sprites");
    ASSERT_TRUE(WritePng(runtime().assetsDir() / "sprites" / "Button.png", small, error)) << error;
    const SpriteImage* button = library().Sprite("Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->bitmap.width, 10);
    EXPECT_EQ(button->bitmap.height, 6);
    EXPECT_EQ(button->bitmap.at(3, 3), (Color32{255, 0, 0, 255}));

    GameObject* go = GameObject::CreateUI("Icon");
    auto* image = go->AddComponent<Image>();
    image->sprite = "Button";
    image->SetNativeSize();
    EXPECT_EQ(static_cast<RectTransform*>(go->transform())->sizeDelta(), Vector2(10, 6));
    image->sprite = "IconStar";
    image->SetNativeSize();
    EXPECT_EQ(static_cast<RectTransform*>(go->transform())->sizeDelta(), Vector2(128, 128));
}

TEST_F(TextureLibraryTest, AnUnknownNameIsReportedOnceAndDrawnPlain) {
    EXPECT_EQ(library().Sprite("Nope"), nullptr);
    EXPECT_EQ(library().Sprite("Nope"), nullptr);
    EXPECT_EQ(log().Count("Sprite 'Nope' is neither assets/sprites/Nope.png nor a built-in sprite"), 1);
    EXPECT_EQ(library().Texture("Nope"), nullptr);
    EXPECT_TRUE(log().Contains("Texture 'Nope' is neither assets/textures/Nope.png nor a built-in texture"));
    // Asking for its size (SetNativeSize) says nothing more and leaves the size alone.
    GameObject* go = GameObject::CreateUI("Icon");
    auto* image = go->AddComponent<Image>();
    image->sprite = "AlsoNope";
    image->SetNativeSize();
    EXPECT_EQ(static_cast<RectTransform*>(go->transform())->sizeDelta(), Vector2(100, 100));
    EXPECT_FALSE(log().Contains("AlsoNope"));
}

}  // namespace
