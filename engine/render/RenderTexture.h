#pragma once
// RenderTexture: an image a camera draws into instead of the screen (the level-end capture), and
// Texture2D, an image the game keeps (the capture's copy). Both are shared data objects held by
// std::shared_ptr. Pixels are Color32, row by row from the bottom row up, like screen coordinates.
// In headless runs a camera rendering into a texture fills it with its background colour; the
// windowed renderer draws the scene into it.
//
// Render texture assets load by name from assets/rendertextures/<name>.json:
// {"width": 512, "height": 512, "depth": 24}. Every camera that names the same asset draws into
// the same texture.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"

namespace engine {

struct AssetContext;

class RenderTexture {
public:
    static constexpr std::string_view kAssetFolder = "rendertextures";
    static std::shared_ptr<RenderTexture> FromJson(const nlohmann::json& json, const AssetContext& context,
                                                   std::string& error);

    // Sizes below 1 become 1 (with a logged error).
    RenderTexture(int width, int height, int depth = 24);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }

    // Allocates the pixels (the first render does it too). Release frees them.
    void Create();
    void Release() {
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
    bool IsCreated() const { return !pixels_.empty(); }
    std::vector<Color32>& pixels() { return pixels_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    void Fill(Color32 color);

    // The texture that rendering and ReadPixels use now (null: the screen), per Runtime.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    int width_;
    int height_;
    int depth_;
    std::vector<Color32> pixels_;
};

class Texture2D {
public:
    // Sizes below 1 become 1 (with a logged error). Starts transparent black.
    Texture2D(int width, int height);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Copies the `source` rectangle of the active render texture to (destX, destY) here. Parts
    // outside either image are skipped; with no active texture it logs an error and copies nothing
    // (headless runs have no screen to read).
    void ReadPixels(const Rect& source, int destX, int destY);
    // Uploads changed pixels to the windowed renderer; nothing to do headless.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    const std::vector<Color32>& pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    uint64_t version_ = 0;
};

// A field holding a render texture names the asset: {"asset": "Minimap"}. Render textures are
// surfaces that every camera naming them draws into, so the field shares the loaded object.
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
    static bool Read(std::shared_ptr<RenderTexture>& out, const nlohmann::json& value, LoadContext& context,
                     std::string& error);
    static void Write(const std::shared_ptr<RenderTexture>& value, SaveContext& context, nlohmann::json& out);
};

}  // namespace engine
