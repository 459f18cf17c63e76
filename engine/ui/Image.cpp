#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Image::SpriteSizeResolver& Resolver() {
    static Image::SpriteSizeResolver resolver;
    return resolver;
}
}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetSpriteSizeResolver(SpriteSizeResolver resolver) {
    Resolver() = std::move(resolver);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || sprite.empty() || !Resolver()) return;
    if (std::optional<Vector2> size = Resolver()(sprite)) {
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta(*size / pixelsPerUnitMultiplier);
    }
}

}  // namespace engine
