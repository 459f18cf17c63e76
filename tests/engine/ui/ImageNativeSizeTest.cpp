// Image::SetNativeSize asks a sprite size resolver. One set for a Runtime (a test's own sizes) is
// gone in the next Runtime, which starts with the resolver installed at start-up.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

Vector2 NativeSizeOf(std::string_view sprite) {
    GameObject* go = GameObject::CreateUI("Icon");
    auto* image = go->AddComponent<Image>();
    image->sprite = std::string(sprite);
    image->SetNativeSize();
    return static_cast<RectTransform*>(go->transform())->sizeDelta();
}

TEST(ImageNativeSizeTest, AResolverSetForOneRuntimeIsGoneInTheNext) {
    {
        Runtime first;
        Image::SetSpriteSizeResolver(
            [](std::string_view) -> std::optional<Vector2> { return Vector2(7, 9); });
        EXPECT_EQ(NativeSizeOf("NotAnAsset"), Vector2(7, 9));
    }
    Runtime second;
    EXPECT_NE(NativeSizeOf("NotAnAsset"), Vector2(7, 9));
}

}  // namespace
