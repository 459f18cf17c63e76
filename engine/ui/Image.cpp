/*
 * Keeps a shared sprite-size lookup in two slots and uses it to size an image to its sprite.
 * Installing fills both slots, setting replaces the current one, and the static reset puts the
 * installed one back. The fill amount is stored here and registered with the other fields for
 * scene data.
 */
#include "engine/ui/Image.h"

#include "engine/assets/Registration.h"
#include "engine/core/StaticRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct SpriteSizeResolvers {
    Image::SpriteSizeResolver installed;
    Image::SpriteSizeResolver current;
};
// A function-local static is built on first use, so an install made during another file's static
// initialisation finds it ready.
SpriteSizeResolvers& Resolvers() {
    static SpriteSizeResolvers resolvers;
    return resolvers;
}
const Image::SpriteSizeResolver& Resolver() {
    return Resolvers().current;
}
}  // namespace

ENGINE_RESET_STATIC(Resolvers().current, Resolvers().installed);

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::InstallSpriteSizeResolver(SpriteSizeResolver resolver) {
    // Copied before the move on the next line, which leaves `resolver` unspecified.
    Resolvers().installed = resolver;
    Resolvers().current = std::move(resolver);
}

void Image::SetSpriteSizeResolver(SpriteSizeResolver resolver) {
    Resolvers().current = std::move(resolver);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || sprite.empty() || !Resolver()) return;
    if (std::optional<Vector2> size = Resolver()(sprite)) {
        // With both anchors at one point the size delta is the whole size: a 200 by 100 sprite at
        // multiplier 2 gives 100 by 50.
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta(*size / pixelsPerUnitMultiplier);
    }
}

// Scene access to the clamped fill amount.
struct ImageFields {
    // Scene data writes the raw member and skips SetFillAmount, which is why the fillAmount()
    // getter clamps again.
    static constexpr float Image::*FillAmount() { return &Image::fillAmount_; }
};

ENGINE_REGISTER_COMPONENT(Image) {
    r.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", ImageFields::FillAmount())
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine
