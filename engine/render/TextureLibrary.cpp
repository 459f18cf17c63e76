/*
 * Finds textures and sprites by name: cache first, then a PNG in the assets, then the built-in
 * art. A failed lookup is cached as null, so the search is not repeated. Texture and FindSprite do
 * this for their own maps; Sprite and SpriteSize both go through FindSprite and differ in whether
 * an unknown name is reported. At program start the code also connects Image's sprite-size lookup
 * to this library.
 */
#include "engine/render/TextureLibrary.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// A file under the assets' `folder` named `name`.png, when there is one; names with path
// separators or dots stay inside the assets folder.
std::optional<Bitmap> LoadAssetImage(const Runtime& runtime, std::string_view folder, std::string_view name) {
    // The ".." test is on the text, so a name such as "a..b" is refused too.
    if (name.empty() || name.find("..") != std::string_view::npos) return std::nullopt;
    const std::filesystem::path file = runtime.assetsDir() / folder / (std::string(name) + ".png");
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as a missing
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::string error;
    auto image = ReadImageFile(file, error);
    if (!image) Debug::LogError("Texture '" + std::string(name) + "': " + error);
    return image;
}

// SetNativeSize in every Runtime asks the current one's library.
const bool kResolverInstalled = [] {
    // Runs once, while kResolverInstalled is initialised. The resolver looks up the current
    // Runtime on each call instead of holding a pointer to one, and answers nothing while there is
    // none.
    Image::InstallSpriteSizeResolver([](std::string_view sprite) -> std::optional<Vector2> {
        Runtime* runtime = Runtime::CurrentOrNull();
        if (!runtime) return std::nullopt;
        return runtime->Get<TextureLibrary>().SpriteSize(sprite);
    });
    return true;
}();

void ReportUnknownSprite(std::string_view name) {
    if (name.empty()) return;
    Debug::LogWarning("Sprite '" + std::string(name) + "' is neither assets/sprites/" + std::string(name) +
                      ".png nor a built-in sprite; drawn as a plain rectangle");
}

}  // namespace

const Bitmap* TextureLibrary::Texture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    std::optional<Bitmap> image = LoadAssetImage(runtime_, "textures", name);
    if (!image) image = MakeBuiltinTexture(name);
    if (!image && !name.empty())
        Debug::LogWarning("Texture '" + std::string(name) + "' is neither assets/textures/" +
                          std::string(name) + ".png nor a built-in texture; drawn without it");
    auto& slot = textures_[std::string(name)];
    if (image) slot = std::make_unique<Bitmap>(std::move(*image));
    return slot.get();
}

std::optional<Vector2> TextureLibrary::SpriteSize(std::string_view name) {
    const SpriteImage* image = FindSprite(name, false);
    if (!image) return std::nullopt;
    return Vector2{static_cast<float>(image->bitmap.width), static_cast<float>(image->bitmap.height)};
}

const SpriteImage* TextureLibrary::Sprite(std::string_view name) {
    return FindSprite(name, true);
}

const SpriteImage* TextureLibrary::FindSprite(std::string_view name, bool report) {
    if (auto it = sprites_.find(name); it != sprites_.end()) {
        // SpriteSize may have cached the null without a warning, so the first Sprite call still
        // has to give it; insert().second is true only once per name.
        if (!it->second && report && reported_.insert(std::string(name)).second) ReportUnknownSprite(name);
        return it->second.get();
    }
    std::optional<SpriteImage> sprite;
    if (auto image = LoadAssetImage(runtime_, "sprites", name)) {
        sprite.emplace();
        sprite->bitmap = std::move(*image);
    } else {
        sprite = MakeBuiltinSprite(name);
    }
    if (!sprite && report && reported_.insert(std::string(name)).second) ReportUnknownSprite(name);
    auto& slot = sprites_[std::string(name)];
    if (sprite) slot = std::make_unique<SpriteImage>(std::move(*sprite));
    return slot.get();
}

}  // namespace engine
