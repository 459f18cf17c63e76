/*
 * Gives drawn components their shared lookups: the nearest enabled canvas, the final tint and the
 * rectangle test used by pointer routing.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Registration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Color Graphic::drawColor() const {
    // With color alpha 0.5, rendererColor alpha 1, rendererAlpha 0.5 and a combined group alpha of
    // 0.8, the result is 0.2.
    Color c{color.r * rendererColor.r, color.g * rendererColor.g, color.b * rendererColor.b,
            color.a * rendererColor.a * rendererAlpha * CanvasGroup::CombinedAlpha(transform())};
    return c;
}

bool Graphic::HitTest(const Vector2& screenPoint) const {
    const RectTransform* rt = rectTransform();
    // Without a RectTransform there is no rectangle, so no point hits.
    return rt && rt->ContainsScreenPoint(screenPoint);
}

ENGINE_REGISTER_COMPONENT(Graphic) {
    r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
