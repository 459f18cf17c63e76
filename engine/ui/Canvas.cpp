/*
 * Places each canvas in the hierarchy and fits root screen-space canvases to the screen. The root
 * and sorting queries walk up the parents on every call and cache nothing, so enabling, disabling
 * or reparenting a canvas shows in the next query. Only the scale factor is stored, by
 * UpdateRootLayout.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/Registration.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The search starts at the parent and skips disabled canvases, so a nested canvas becomes a root
// once every canvas above it is disabled.
Canvas* EnabledCanvasAbove(const Canvas& canvas) {
    for (Transform* t = canvas.transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}
}  // namespace

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
    return EnabledCanvasAbove(*this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* above = EnabledCanvasAbove(*c))
        c = above;
    return const_cast<Canvas*>(c);
}

bool Canvas::isSortingRoot() const {
    return overrideSorting || isRootCanvas();
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // The walk can't run off the top: a canvas with no enabled canvas above is a root, hence a
    // sorting root, and ends the loop.
    while (!c->isSortingRoot())
        c = EnabledCanvasAbove(*c);
    return c->sortingOrder;
}

bool Canvas::isScreenSpace() const {
    return rootCanvas()->renderMode != RenderMode::WorldSpace;
}

void Canvas::UpdateRootLayout() {
    // A nested canvas only copies the factor its root holds at that moment, so it is as fresh as
    // the root's last layout.
    if (!isRootCanvas()) {
        appliedScaleFactor_ = rootCanvas()->appliedScaleFactor();
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace) return;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    float scale = scaleFactor;
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scale = scaler->ComputeScaleFactor(width, height, Screen::dpi());
    // Written as a negation so that NaN is caught along with zero and negative factors; the
    // divisions below need a positive scale.
    if (!(scale > 0.0f)) scale = 1.0f;
    appliedScaleFactor_ = scale;
    // On a 1920 x 1080 screen with scale 2 the rectangle is 960 x 540 units, centred at (960,
    // 540).
    rt->DriveAsCanvasRoot({width / scale, height / scale}, {width / 2.0f, height / 2.0f, 0.0f}, scale);
}

void Canvas::ForceUpdateCanvases() {
    EventSystem::Current().UpdateCanvases();
}

void Canvas::OnEnable() {
    EventSystem::Current().RegisterCanvas(this);
    UpdateRootLayout();
}

void Canvas::OnDisable() {
    if (EventSystem* events = EventSystem::CurrentOrNull()) events->UnregisterCanvas(this);
}

ENGINE_REGISTER_COMPONENT(Canvas) {
    r.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingLayerName", &Canvas::sortingLayerName)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

}  // namespace engine
