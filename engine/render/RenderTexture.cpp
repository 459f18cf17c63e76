/*
 * Holds images in main memory and copies between them. A RenderTexture gets its pixels on demand,
 * while a Texture2D has them from construction. They meet in ReadPixels, which reads the texture
 * that SetActive last stored in the current Runtime's RenderState, so the source must be made
 * active first. Render textures can also be built from JSON, and the field codec at the end hands
 * out the loaded object itself.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonReading.h"
#include "engine/render/RenderState.h"

namespace engine {

namespace {
// Keeping both sizes at 1 or more means created pixels are never empty, which IsCreated relies on,
// and gives GetPixel a valid range to clamp to.
int CheckedSize(int size, const char* what) {
    if (size >= 1) return size;
    Debug::LogError(std::string(what) + " size " + std::to_string(size) + " is not positive; using 1");
    return 1;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(CheckedSize(width, "RenderTexture")),
      height_(CheckedSize(height, "RenderTexture")),
      depth_(depth) {}

void RenderTexture::Create() {
    // Existing pixels are kept, so repeated calls are harmless to the contents. Widening before
    // the multiplication avoids int overflow: 50000 by 50000 is 2.5 billion.
    if (!IsCreated()) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32());
}

void RenderTexture::Fill(Color32 color) {
    // Without allocation first, the fill would run over an empty vector and do nothing.
    Create();
    std::fill(pixels_.begin(), pixels_.end(), color);
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return Runtime::Current().Get<RenderState>().activeTexture;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    // RenderState shares ownership, so the texture lives at least until another one, or null,
    // replaces it.
    Runtime::Current().Get<RenderState>().activeTexture = std::move(texture);
}

// Returns null with `error` set at the first problem; no texture is built until every field has
// passed.
std::shared_ptr<RenderTexture> RenderTexture::FromJson(const nlohmann::json& json,
                                                       const AssetContext& context, std::string& error) {
    if (!json.is_object())
        return (error = "a render texture is {\"width\": pixels, \"height\": pixels}"), nullptr;
    // Zero marks a missing width or height, which works because a given one must be at least 1.
    // Depth is optional and starts at 24.
    int size[3] = {0, 0, 24};
    const char* names[3] = {"width", "height", "depth"};
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        const auto* slot =
            std::find_if(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
        if (slot == std::end(names)) return (error = "unknown field \"" + key + "\""), nullptr;
        // The position in `names` is also the position in `size`, so the two arrays must keep the
        // same order.
        const auto index = static_cast<size_t>(slot - std::begin(names));
        const int lowest = index == 2 ? 0 : 1;
        // The range is tested at 64 bits before narrowing: 4294967297 would otherwise turn into 1
        // as an int. A value such as 512.0 is refused because it is not stored as an integer.
        if (!value.is_number_integer() || value.get<int64_t>() < lowest || value.get<int64_t>() > 16384)
            return (error = "\"" + key + "\" must be a whole number from " + std::to_string(lowest) +
                            " to 16384, not " + JsonExcerpt(value)),
                   nullptr;
        size[index] = value.get<int>();
    }
    if (size[0] == 0 || size[1] == 0) return (error = "\"width\" and \"height\" are both needed"), nullptr;
    auto texture = std::make_shared<RenderTexture>(size[0], size[1], size[2]);
    texture->name = context.name;
    return texture;
}

Texture2D::Texture2D(int width, int height)
    : width_(CheckedSize(width, "Texture2D")),
      height_(CheckedSize(height, "Texture2D")),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

// Coordinates outside the image read the nearest edge pixel: on a width of 4, x = 9 reads column
// 3.
Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// Writes outside the image are dropped, not clamped, and ReadPixels depends on this to clip its
// destination.
void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    std::shared_ptr<RenderTexture> from = RenderTexture::active();
    if (!from) {
        Debug::LogError("Texture2D::ReadPixels: no render texture is active, nothing was read");
        return;
    }
    // An active texture that was never drawn into has no pixels yet, and the indexing below needs
    // them.
    from->Create();
    // Floor keeps negative origins consistent: -0.5 becomes -1, where a plain cast would give 0.
    // Width and height are truncated, so 10.9 copies 10 columns, and a zero or negative size
    // copies nothing.
    const int x0 = static_cast<int>(std::floor(source.x)), y0 = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            // Clips only the source side; skipped pixels leave the destination as it was.
            if (sx < 0 || sy < 0 || sx >= from->width() || sy >= from->height()) continue;
            SetPixel(destX + x, destY + y,
                     from->pixels()[static_cast<size_t>(sy) * static_cast<size_t>(from->width()) +
                                    static_cast<size_t>(sx)]);
        }
    }
}

// The shared asset, writable: every camera naming the texture draws into the one surface.
bool FieldCodec<std::shared_ptr<RenderTexture>>::Read(std::shared_ptr<RenderTexture>& out,
                                                      const nlohmann::json& value, LoadContext& context,
                                                      std::string& error) {
    std::shared_ptr<const RenderTexture> asset;
    if (!FieldCodec<std::shared_ptr<const RenderTexture>>::Read(asset, value, context, error)) return false;
    // The cast shares ownership of the same object and copies no pixels. On failure above, `out`
    // keeps its old value.
    out = std::const_pointer_cast<RenderTexture>(asset);
    return true;
}

void FieldCodec<std::shared_ptr<RenderTexture>>::Write(const std::shared_ptr<RenderTexture>& value,
                                                       SaveContext& context, nlohmann::json& out) {
    // The pointer converts to its const form, so both field types are written alike.
    FieldCodec<std::shared_ptr<const RenderTexture>>::Write(value, context, out);
}

}  // namespace engine
