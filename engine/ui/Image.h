#pragma once
// Image: a sprite drawn in a rectangle, tinted by `color`. Sprites are named assets. A Filled
// image draws only `fillAmount` (0..1) of itself, growing from `fillOrigin` along `fillMethod`
// (progress bars, radial timers).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_ENUM(ImageType, Simple, Sliced, Tiled, Filled)
ENGINE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic {
public:
    std::string sprite;  // sprite asset name; empty draws a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
    // 3 left (Radial90: the corners, 0 bottom-left clockwise).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;

    // Always within [0, 1], whatever the scene data said.
    float fillAmount() const { return fillAmount_ < 0.0f ? 0.0f : (fillAmount_ > 1.0f ? 1.0f : fillAmount_); }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's own pixel size. Needs a sprite size resolver (the
    // renderer or the asset layer installs one); without one, or for an unknown sprite, the size
    // is left as it is.
    void SetNativeSize();
    using SpriteSizeResolver = std::function<std::optional<Vector2>(std::string_view sprite)>;
    // The resolver every Runtime starts with, installed once at start-up (by the texture library).
    static void InstallSpriteSizeResolver(SpriteSizeResolver resolver);
    // Replaces it for the current Runtime only (a test's own sprite sizes); the next Runtime
    // starts with the installed one again.
    static void SetSpriteSizeResolver(SpriteSizeResolver resolver);

private:
    friend struct ImageFields;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
