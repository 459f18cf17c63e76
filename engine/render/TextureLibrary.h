#pragma once
// TextureLibrary: the images materials and UI graphics name, for one Runtime. A material texture
// "Belt" is assets/textures/Belt.png when that file exists, else a built-in texture of that name
// (ProceduralArt.h); a UI sprite likewise from assets/sprites/<name>.png or the built-in sprites.
// Unknown names are reported once each (with the name) and answered with null: the renderer then
// draws the plain colour. Images are loaded on first use and kept for the Runtime's life, so the
// returned pointers stay valid as long as the Runtime.
//
// It also answers Image::SetNativeSize: a sprite's native size is its pixel size.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/render/ProceduralArt.h"

namespace engine {

class TextureLibrary : public RuntimeSubsystem {
public:
    explicit TextureLibrary(Runtime& runtime) : runtime_(runtime) {}

    const Bitmap* Texture(std::string_view name);
    const SpriteImage* Sprite(std::string_view name);
    // The sprite's pixel size, without reporting an unknown name (SetNativeSize answers null).
    std::optional<Vector2> SpriteSize(std::string_view name);

private:
    const SpriteImage* FindSprite(std::string_view name, bool report);

    Runtime& runtime_;
    std::map<std::string, std::unique_ptr<Bitmap>, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<SpriteImage>, std::less<>> sprites_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
