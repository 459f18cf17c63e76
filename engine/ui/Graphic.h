#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A graphic with
// `raycastTarget` set is what pointer routing hits: the topmost such graphic under the pointer
// takes the pointer, whatever its colour or alpha (a fully transparent image still blocks).
//
// `color` is the graphic's own colour (fades change its alpha). `rendererColor` and
// `rendererAlpha` are multipliers that controls apply on top of it without touching `color`
// (a button's pressed tint, a toggle's checkmark shown or hidden); the renderer draws
// color × rendererColor with alpha × rendererAlpha × the alpha of the CanvasGroups above.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    Color rendererColor = Color::white;
    float rendererAlpha = 1.0f;

    // Null when the object's transform is not a RectTransform.
    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object; null outside a canvas.
    Canvas* canvas() const;
    // The colour the renderer uses.
    Color drawColor() const;
    // Whether the screen point falls inside this graphic's rectangle (the shape of the graphic
    // does not matter, as with the usual UI rules).
    virtual bool HitTest(const Vector2& screenPoint) const;
};

}  // namespace engine
