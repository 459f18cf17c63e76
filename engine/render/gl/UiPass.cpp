// The UI pass: screen-space canvases bottom to top (the reverse of the hit-test order, so what the
// pointer hits first is what is drawn last), each depth first with children over their parent;
// world-space canvases with the camera that draws the world. Consecutive quads with the same
// texture and clip rectangle go out in one draw call.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The rectangle counts only while `active` is true; an inactive clip means no limit, not an empty
// one.
struct ClipRect {
    bool active = false;
    Rect rect;  // logical screen pixels
};

// Rectangles that do not meet give a size of zero, not a negative one, which glScissor would
// reject. For x ranges 0..10 and 20..30, x0 is 20 and x1 is 10, so the result starts at 20 with
// width 0 and nothing shows.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Takes the extremes of the corners, so a rotated or mirrored rectangle yields its upright
// bounding box. World coordinates are taken as screen pixels, which holds for screen-space
// canvases only.
Rect ScreenBounds(const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Places a canvas-local point with `m` and packs the colour into bytes. The clamp comes first
// because multiplied tints can pass 1 and would wrap around in a byte; 0.5 becomes 128.
SpriteVertex Vert(const Matrix4x4& m, float x, float y, float u, float v, const Color& c) {
    const Vector3 p = m.MultiplyPoint3x4({x, y, 0});
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    return {p.x, p.y, p.z, u, v, byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Draw-call batching for one canvas walk.
class UiBatcher {
public:
    // Keeps a reference to the Impl, which must outlive it. Callers call Use() before adding
    // shapes, since shapes join the batch of the current texture and clip.
    UiBatcher(SceneRenderer::Impl& gl, const Matrix4x4& viewProj, const Rect& viewport, bool screenSpace)
        : gl_(gl), viewProj_(viewProj), viewport_(viewport), screenSpace_(screenSpace) {}
    // Sends out the last batch. Without it the shapes added since the last change of texture or
    // clip would be lost, so the batcher must end while the pass's GL state is still set.
    ~UiBatcher() { Flush(); }

    // The corners run counter-clockwise from the lower left, and the two triangles share the
    // diagonal from there to the upper right.
    void Quad(const Matrix4x4& m, const Rect& r, const Rect& uv, const Color& c) {
        const SpriteVertex a = Vert(m, r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), c),
                           b = Vert(m, r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), c),
                           d = Vert(m, r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c),
                           e = Vert(m, r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), c);
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    }
    void Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
        vertices_.insert(vertices_.end(), {a, b, c});
    }
    // Starts drawing with `texture` and `clip`; flushes what was gathered when either changes.
    void Use(GLuint texture, const ClipRect& clip) {
        // The rectangles are compared only when the clip is active, so leftover values in two
        // inactive clips do not split a batch.
        const bool clipChanged =
            clip.active != clip_.active ||
            (clip.active && (clip.rect.x != clip_.rect.x || clip.rect.y != clip_.rect.y ||
                             clip.rect.width != clip_.rect.width || clip.rect.height != clip_.rect.height));
        // The flush has to come before the assignments, because it draws the gathered shapes with
        // the old texture and clip.
        if (texture != texture_ || clipChanged) Flush();
        texture_ = texture;
        clip_ = clip;
    }
    void Flush() {
        if (vertices_.empty()) return;
        if (clip_.active && screenSpace_) {
            // Logical pixels to drawable pixels.
            const float sx = viewport_.width / static_cast<float>(std::max(1, Screen::width()));
            const float sy = viewport_.height / static_cast<float>(std::max(1, Screen::height()));
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(viewport_.x + clip_.rect.x * sx)),
                      static_cast<GLint>(std::floor(viewport_.y + clip_.rect.y * sy)),
                      static_cast<GLsizei>(std::ceil(clip_.rect.width * sx)),
                      static_cast<GLsizei>(std::ceil(clip_.rect.height * sy)));
        } else if (screenSpace_) {
            // Replaces the box that an earlier clipped batch may have left, which would otherwise
            // cut this batch too. World-space batches take neither branch and leave the scissor
            // alone.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
                      static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
        }
        gl_.DrawSprites(vertices_, texture_, viewProj_);
        // Emptied after the draw, so a following Flush(), such as the destructor's, does not draw
        // the batch twice.
        vertices_.clear();
    }

private:
    SceneRenderer::Impl& gl_;
    Matrix4x4 viewProj_;
    Rect viewport_;
    bool screenSpace_;
    GLuint texture_ = 0;
    ClipRect clip_;
    std::vector<SpriteVertex> vertices_;
};

// Nine patches: corners keep the sprite's border size (in canvas units), edges and centre stretch.
// `keep` limits the patches to part of the rectangle (a filled bar shows only its filled part),
// cutting each patch and its uvs alike.
void Sliced(UiBatcher& out, const Matrix4x4& m, const Rect& r, const SpriteImage& sprite, float unitsPerPixel,
            const Color& c, bool fillCenter, const Rect& keep) {
    const float w = static_cast<float>(sprite.bitmap.width), h = static_cast<float>(sprite.bitmap.height);
    // The borders are used in the order left, bottom, right, top and are scaled from sprite pixels
    // to canvas units.
    float bl = sprite.border[0] * unitsPerPixel, bb = sprite.border[1] * unitsPerPixel;
    float br = sprite.border[2] * unitsPerPixel, bt = sprite.border[3] * unitsPerPixel;
    // Borders wider than the rectangle shrink together.
    const float sx = bl + br > std::abs(r.width) && bl + br > 0 ? std::abs(r.width) / (bl + br) : 1;
    const float sy = bb + bt > std::abs(r.height) && bb + bt > 0 ? std::abs(r.height) / (bb + bt) : 1;
    bl *= sx, br *= sx, bb *= sy, bt *= sy;
    const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // These come from the unscaled borders, so a corner that was shrunk still shows its whole part
    // of the sprite.
    const float us[4] = {0, sprite.border[0] / w, 1 - sprite.border[2] / w, 1};
    const float vs[4] = {0, sprite.border[1] / h, 1 - sprite.border[3] / h, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Leaves out patches without area, such as the middle one when the borders fill the
            // width. It also guards the divisions by the patch's size below.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Cuts the patch to `keep`. For a patch from 10 to 90 and a `keep` ending at 50, x1 is
            // 50 and the uv stops at (50 - 10) / 80 = 0.5 of the patch's uv range, so the image is
            // cut rather than squeezed.
            const float x0 = std::max(xs[i], keep.xMin()), x1 = std::min(xs[i + 1], keep.xMax());
            const float y0 = std::max(ys[j], keep.yMin()), y1 = std::min(ys[j + 1], keep.yMax());
            if (x1 <= x0 || y1 <= y0) continue;
            auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
            // These hide the outer w and h: here they are the patch's size, no longer the
            // bitmap's.
            const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            out.Quad(m, Rect::MinMaxRect(x0, y0, x1, y1),
                     Rect::MinMaxRect(
                         lerp(us[i], us[i + 1], (x0 - xs[i]) / w), lerp(vs[j], vs[j + 1], (y0 - ys[j]) / h),
                         lerp(us[i], us[i + 1], (x1 - xs[i]) / w), lerp(vs[j], vs[j + 1], (y1 - ys[j]) / h)),
                     c);
        }
}

// A radial fill: a fan from the centre over `amount` of the full turn, starting at `origin`
// (0 bottom, 1 right, 2 top, 3 left), clockwise or not; its points lie on the rectangle's edge.
void Radial(UiBatcher& out, const Matrix4x4& m, const Rect& r, float amount, int origin, bool clockwise,
            const Color& c) {
    // Degrees count counter-clockwise from the right with y up, so a clockwise fill has a negative
    // sweep. An amount of 0.25 clockwise from the top runs from 90 to 0 degrees, the upper right
    // quarter.
    const float startAngles[4] = {-90, 0, 90, 180};
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float sweep = 360 * amount * (clockwise ? -1 : 1);
    const Vector2 centre = r.center();
    // Follows the ray from the centre to the side it meets first. In a 100x50 rectangle at 45
    // degrees the sides are about 70.7 and 35.4 away; the smaller wins and the point lies 25 right
    // and 25 up, on the top edge. The huge value stands in for a side the ray runs parallel to.
    auto edgePoint = [&](float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        const Vector2 d{std::cos(a), std::sin(a)};
        const float tx = std::abs(d.x) > 1e-6f ? (r.width * 0.5f) / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? (r.height * 0.5f) / std::abs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    auto uvOf = [&](Vector2 p) {
        return Vector2{(p.x - r.xMin()) / std::max(r.width, 1e-6f),
                       (p.y - r.yMin()) / std::max(r.height, 1e-6f)};
    };
    // A step covers at most 5 degrees: a sweep of 90 makes 18 triangles. The floor of 1 keeps the
    // division in the loop valid for a tiny sweep.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 5)));
    const Vector2 uc = uvOf(centre);
    const SpriteVertex vc = Vert(m, centre.x, centre.y, uc.x, uc.y, c);
    Vector2 previous = edgePoint(start);
    for (int i = 1; i <= steps; ++i) {
        const Vector2 next = edgePoint(start + sweep * static_cast<float>(i) / steps);
        const Vector2 up = uvOf(previous), un = uvOf(next);
        out.Triangle(vc, Vert(m, previous.x, previous.y, up.x, up.y, c),
                     Vert(m, next.x, next.y, un.x, un.y, c));
        // The next triangle starts at exactly the point where this one ended, so the fan has no
        // gaps.
        previous = next;
    }
}

// False for a null sprite too, so a caller may dereference the sprite once this has returned true.
bool HasBorder(const SpriteImage* sprite) {
    return sprite && (sprite->border[0] || sprite->border[1] || sprite->border[2] || sprite->border[3]);
}

// The rectangle of a simple image that keeps its sprite's shape.
Rect PreserveAspect(const Rect& r, float spriteW, float spriteH) {
    // Without a usable sprite size there is no shape to keep, and the division below would fail.
    // Otherwise the longer side shrinks and is centred: a square sprite in a 200x100 rectangle
    // becomes 100x100, moved 50 to the right.
    if (spriteW <= 0 || spriteH <= 0) return r;
    const float aspect = spriteW / spriteH;
    Rect out = r;
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

// Walks one canvas tree and turns its graphics into shapes in `out`. Shapes are drawn in the order
// they are added, so the order of the walk decides what covers what.
struct UiWalk {
    SceneRenderer::Impl& gl;
    UiBatcher& out;
    float pixelsPerUnit;  // drawable pixels per local unit of the canvas (text sharpness)
    bool screenSpace;

    void DrawImage(const Image& image, const RectTransform& rt, const Matrix4x4& m, const Color& c,
                   const ClipRect& clip) {
        const SpriteImage* sprite =
            image.sprite.empty() ? nullptr : gl.runtime.Get<TextureLibrary>().Sprite(image.sprite);
        // An image without a sprite, or with an unknown one, becomes a rectangle in its plain
        // colour.
        out.Use(sprite ? gl.SpriteTexture(image.sprite) : gl.whiteTexture, clip);
        Rect r = rt.rect();
        const Rect full{0, 0, 1, 1};
        if (image.type == ImageType::Filled) {
            const float amount = image.fillAmount();
            if (amount <= 0) return;
            if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
                const bool horizontal = image.fillMethod == FillMethod::Horizontal;
                // The rectangle and its uvs are cut by the same share, so the picture is revealed
                // and not squeezed. With amount 0.25, width 200 and origin 1 the part is the last
                // 50 units, with uvs from 0.75 to 1.
                Rect part = r, uv = full;
                if (horizontal) {
                    part.width = r.width * amount, uv.width = amount;
                    if (image.fillOrigin == 1) part.x = r.xMax() - part.width, uv.x = 1 - amount;
                } else {
                    part.height = r.height * amount, uv.height = amount;
                    if (image.fillOrigin == 1) part.y = r.yMax() - part.height, uv.y = 1 - amount;
                }
                if (HasBorder(sprite)) {
                    // A rounded bar keeps its rounded start and is cut straight where the fill ends.
                    Sliced(out, m, r, *sprite, 1.0f / std::max(image.pixelsPerUnitMultiplier, 0.01f), c, true,
                           part);
                } else {
                    out.Quad(m, part, uv, c);
                }
            } else {
                Radial(out, m, r, amount, image.fillOrigin, image.fillClockwise, c);
            }
            return;
        }
        // A sliced image whose sprite has no border falls through to the plain stretched quad
        // below.
        if (image.type == ImageType::Sliced && HasBorder(sprite)) {
            // A multiplier of 2 halves the drawn border, so 20 pixels become 10 units; the floor
            // of 0.01 avoids dividing by zero. Passing `r` itself as `keep` cuts nothing off.
            Sliced(out, m, r, *sprite, 1.0f / std::max(image.pixelsPerUnitMultiplier, 0.01f), c,
                   image.fillCenter, r);
            return;
        }
        if (sprite && image.preserveAspect)
            r = PreserveAspect(r, static_cast<float>(sprite->bitmap.width),
                               static_cast<float>(sprite->bitmap.height));
        out.Quad(m, r, full, c);
    }

    void DrawText(const Text& text, const RectTransform& rt, const Matrix4x4& m, const Color& tint,
                  const ClipRect& clip) {
        // The layout is made anew at each draw, for the rectangle and pixel scale of this moment.
        const TextLayoutResult layout =
            LayoutText(text, rt.rect(), pixelsPerUnit, gl.runtime.Get<FontLibrary>());
        if (!layout.atlas || layout.glyphs.empty()) return;
        out.Use(gl.AtlasTexture(*layout.atlas), clip);
        // The layout's colours carry the text colour and its rich-text tags; the tint carries the
        // control and group multipliers.
        const Color base = text.color;
        for (const LaidOutGlyph& g : layout.glyphs) {
            Color c = g.color;
            // Dividing by the text's own colour leaves just the multipliers. With a base of 0.5
            // and a tint of 0.25 the factor is 0.5, so a glyph tagged with red 1 is drawn at 0.5.
            // A base channel of 0 gives no ratio and is left alone, except that alpha 0 hides the
            // glyph.
            c.r *= base.r > 0 ? tint.r / base.r : 1;
            c.g *= base.g > 0 ? tint.g / base.g : 1;
            c.b *= base.b > 0 ? tint.b / base.b : 1;
            c.a *= base.a > 0 ? tint.a / base.a : 0;
            out.Quad(m, g.quad, g.uv, c);
        }
    }

    void DrawGraphic(const Graphic& graphic, const RectTransform& rt, const Matrix4x4& m, const Color& c,
                     const ClipRect& clip) {
        // A graphic that is none of the three kinds draws nothing.
        if (auto* image = dynamic_cast<const Image*>(&graphic)) {
            DrawImage(*image, rt, m, c, clip);
        } else if (auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
            // Render textures are tried first, so one of them wins over a material texture of the
            // same name. The fallback gives white for an unknown name.
            GLuint texture = gl.RenderTextureByName(raw->texture);
            if (!texture) texture = gl.MaterialTexture(raw->texture);
            out.Use(texture, clip);
            out.Quad(m, rt.rect(), raw->uvRect, c);
        } else if (auto* text = dynamic_cast<const Text*>(&graphic)) {
            DrawText(*text, rt, m, c, clip);
        }
    }

    // The graphic again in the shadow's colour, shifted in the canvas's units.
    void DrawShadow(const Graphic& graphic, const Shadow& shadow, const RectTransform& rt, const Matrix4x4& m,
                    const Color& c, const ClipRect& clip) {
        Color tint = shadow.effectColor;
        // Lets the shadow fade with its graphic: an effect alpha of 0.5 on a graphic at 0.5 gives
        // 0.25.
        if (shadow.useGraphicAlpha) tint.a *= c.a;
        if (tint.a <= 0.002f) return;
        // Multiplied on the right, the shift applies before `m`, so it is scaled and turned along
        // with the graphic.
        const Matrix4x4 shifted =
            m * Matrix4x4::Translate({shadow.effectDistance.x, shadow.effectDistance.y, 0});
        if (auto* text = dynamic_cast<const Text*>(&graphic)) {
            // Text colours come from the layout: the tint must replace them, not multiply them.
            const TextLayoutResult layout =
                LayoutText(*text, rt.rect(), pixelsPerUnit, gl.runtime.Get<FontLibrary>());
            if (!layout.atlas) return;
            out.Use(gl.AtlasTexture(*layout.atlas), clip);
            for (const LaidOutGlyph& g : layout.glyphs)
                out.Quad(shifted, g.quad, g.uv,
                         Color(tint.r, tint.g, tint.b, tint.a * g.color.a / std::max(text->color.a, 0.001f)));
            return;
        }
        // The sprite's own alpha still multiplies the tint, so the shadow keeps the outline of the
        // image.
        DrawGraphic(graphic, rt, shifted, tint, clip);
    }

    // `squash` carries the pressed controls' drawn scale down their subtrees (null: none).
    void Visit(Transform* t, ClipRect clip, bool isRoot, const Matrix4x4* squash = nullptr) {
        GameObject* go = t->gameObject();
        // Returns before the children are reached, so an inactive object hides its whole subtree.
        if (!go->activeInHierarchy()) return;
        if (!isRoot) {
            // A disabled nested canvas hides its subtree, and one that sorts on its own is not
            // drawn at its parent's place. isRoot exempts the canvas the walk began with, which
            // would otherwise be stopped by its own test.
            const Canvas* nested = go->GetComponent<Canvas>();
            if (nested && (!nested->enabled() || nested->isSortingRoot())) return;
        }
        auto* rt = dynamic_cast<RectTransform*>(t);
        bool hideGraphic = false;
        // A mask limits its children only: the object's own graphic below is still drawn with the
        // `clip` it was given.
        ClipRect childClip = clip;
        if (rt && screenSpace) {
            const auto* rectMask = go->GetComponent<RectMask2D>();
            const auto* mask = go->GetComponent<Mask>();
            if ((rectMask && rectMask->enabled()) || (mask && mask->enabled())) {
                // Masks clip to their rectangle (a shaped mask graphic clips to its bounds).
                const Rect bounds = ScreenBounds(*rt);
                // Nested masks narrow each other; a child mask cannot show what its parent's mask
                // cuts away.
                childClip.rect = clip.active ? Intersect(clip.rect, bounds) : bounds;
                childClip.active = true;
            }
            if (mask && mask->enabled() && !mask->showMaskGraphic) hideGraphic = true;
        }
        // Declared out here because `squash` may point to it until the recursion over the children
        // has ended.
        Matrix4x4 squashed;
        if (rt && screenSpace) {
            if (const auto* control = go->GetComponent<Selectable>(); control && control->enabled()) {
                const Vector2 s = control->visualScale();
                if (s.x != 1 || s.y != 1) {
                    // About the control's centre on screen, on top of any squash above it.
                    const Vector2 centre = rt->rect().center();
                    const Vector3 c = t->localToWorldMatrix().MultiplyPoint3x4({centre.x, centre.y, 0});
                    // Read from the right: move the centre to the origin, scale, move back. With
                    // scale 0.9 about x = 100, a point at 110 goes to 10, then 9, then 109.
                    squashed =
                        Matrix4x4::Translate(c) * Matrix4x4::Scale({s.x, s.y, 1}) * Matrix4x4::Translate(-c);
                    // The control's own scale acts first and that of the controls above it
                    // afterwards, so a nested control shrinks along with its parent.
                    if (squash) squashed = *squash * squashed;
                    squash = &squashed;
                }
            }
        }
        if (rt && !hideGraphic) {
            if (const Graphic* graphic = go->GetComponent<Graphic>(); graphic && graphic->enabled()) {
                const Color c = graphic->drawColor();  // the groups' alpha included
                if (c.a > 0.002f) {
                    // The squash works in screen coordinates, so it goes to the left of the
                    // object's matrix. The transform itself is not changed by it.
                    const Matrix4x4 m = squash ? *squash * t->localToWorldMatrix() : t->localToWorldMatrix();
                    // The shadow is added first so that the graphic covers it.
                    if (const Shadow* shadow = go->GetComponent<Shadow>(); shadow && shadow->enabled())
                        DrawShadow(*graphic, *shadow, *rt, m, c, clip);
                    DrawGraphic(*graphic, *rt, m, c, clip);
                }
            }
        }
        // Children follow their parent and later siblings follow earlier ones, so they land on
        // top. They get `childClip` and the current squash.
        for (int i = 0; i < t->childCount(); ++i)
            Visit(t->GetChild(i), childClip, false, squash);
    }
};

// Depth testing is off because the drawing order decides, and culling is off because mirrored
// elements and clockwise radial fills turn their triangles around. Alpha has its own factors so
// that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 x 0.5 = 1, where the colour factors
// would give 0.75.
void SetUiState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void SceneRenderer::Impl::RenderUi(const Rect& viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    SetUiState();
    const float w = static_cast<float>(std::max(1, Screen::width())),
                h = static_cast<float>(std::max(1, Screen::height()));
    // One unit is one logical pixel, with the origin at the lower left. The wide depth range keeps
    // elements moved or turned in z from being clipped.
    const Matrix4x4 ortho = Matrix4x4::Ortho(0, w, 0, h, -100000, 100000);
    std::vector<Canvas*> canvases = runtime.Get<EventSystem>().SortedScreenCanvases();
    std::reverse(canvases.begin(), canvases.end());
    for (Canvas* canvas : canvases) {
        // One batcher per canvas, destroyed at the end of the loop body, so a canvas is fully
        // drawn before the next one starts.
        UiBatcher batcher(*this, ortho, viewport, true);
        // Canvas units to logical pixels, then to drawable pixels: a scale factor of 2 with a
        // viewport 1200 wide for a screen of 800 gives 3 pixels per unit.
        UiWalk walk{*this, batcher, canvas->rootCanvas()->appliedScaleFactor() * viewport.width / w, true};
        walk.Visit(canvas->transform(), {}, true);
    }
    // A scissor box left on would cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void SceneRenderer::Impl::RenderWorldCanvases(const Matrix4x4& viewProj, Camera& camera) {
    std::vector<Canvas*> world;
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->enabled() && canvas->isRootCanvas() && canvas->renderMode == RenderMode::WorldSpace &&
            camera.cullingMask.Contains(canvas->gameObject()->layer()))
            world.push_back(canvas);
    // Returns before any GL state is touched when this camera sees no world canvas.
    if (world.empty()) return;
    SetUiState();
    // Unlike the screen UI, these canvases stand in the scene, so nearer geometry that wrote depth
    // must hide them.
    glEnable(GL_DEPTH_TEST);
    const float viewportHeight = Viewport().height;
    // The pixels that one world unit covers at distance 1: a height of 900 and a field of view of
    // 60 degrees give about 779.
    const float focal = viewportHeight / (2 * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
    for (Canvas* canvas : world) {
        const Transform* t = canvas->transform();
        // The floor keeps a camera at the canvas's position from dividing by zero and asking for
        // endlessly large text.
        const float distance =
            std::max(0.1f, Vector3::Distance(t->position(), camera.transform()->position()));
        UiBatcher batcher(*this, viewProj, Viewport(), false);
        // With a canvas scale of 0.01 at distance 10 this is 0.01 x 779 / 10, about 0.78 pixels
        // per unit. One value serves the whole canvas, measured at its own position.
        UiWalk walk{*this, batcher, std::abs(t->lossyScale().x) * focal / distance, false};
        walk.Visit(canvas->transform(), {}, true);
    }
    SetUiState();
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
