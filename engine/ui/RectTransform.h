#pragma once
// RectTransform: the transform of a UI object. Besides the usual pose it places a rectangle
// relative to its parent's rectangle:
//   - anchorMin/anchorMax: fractions of the parent's rectangle that the corners are tied to;
//   - sizeDelta: how much larger than the anchored area this rectangle is;
//   - pivot: the point of the rectangle (as fractions of its size) that sits at its position;
//   - anchoredPosition: where the pivot is, relative to the anchor reference point (the point
//     between the anchors picked by the pivot).
// The anchored position is the lasting value: when the parent's rectangle changes size, the local
// position follows it. Setting localPosition directly (tweens, SetParent keeping the world pose)
// moves the anchored position instead. Local z is left alone.
//
// Inside a screen-space canvas, world coordinates are screen pixels (origin bottom-left, y up), so
// world corners are screen positions.

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform();

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    // Both anchors at once (one layout pass instead of two).
    void SetAnchors(const Vector2& min, const Vector2& max);
    // Changing the pivot keeps the anchored position, so the rectangle moves around its position.
    void SetPivot(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    // anchoredPosition with the local z.
    Vector3 anchoredPosition3D() const {
        return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
    }
    void SetAnchoredPosition3D(const Vector3& value);
    void SetSizeDelta(const Vector2& value);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors, as layout code needs.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in this transform's own local space: its pivot is at the origin.
    Rect rect() const { return Rect(-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y); }
    Vector2 size() const { return size_; }

    // Corners in world space (screen pixels in a screen-space canvas), in the order bottom-left,
    // top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // Screen-space conversions for screen-space canvases (overlay, and camera canvases, which the
    // UI treats as overlays). `localPoint` is in this transform's local space.
    Vector2 ScreenPointToLocalPoint(const Vector2& screenPoint) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    Vector2 LocalPointToScreenPoint(const Vector2& localPoint) const;
    // The anchored position that would put this transform's pivot at `screenPoint`.
    Vector2 ScreenPointToAnchoredPosition(const Vector2& screenPoint) const;

    // The parent's rectangle in the parent's local space; an empty rectangle at the origin when
    // the parent is not a RectTransform (or there is none).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Recomputes size and local position from the anchors and the parent's rectangle, and passes
    // the change on to the children. The setters call it; a canvas calls it on its root when the
    // screen changes.
    void RecalculateLayout();

    // Used by Canvas for its root: size and pose are driven by the screen.
    void DriveAsCanvasRoot(const Vector2& size, const Vector3& position, float scale);

protected:
    void OnTransformChanged() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    void ApplyLocalPosition(const Vector2& xy);
    ObjectId ParentId() const { return parent() ? parent()->id() : ObjectId{}; }
    void PropagateToChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 size_{100.0f, 100.0f};
    // The local position and parent last seen, to tell a direct local move (which moves the
    // anchored position) from a change this class made itself.
    Vector2 syncedLocal_;
    ObjectId syncedParent_;  // the parent's id: a parent freed and another made in its memory differ
    bool applying_ = false;
    bool drivenByCanvas_ = false;
};

}  // namespace engine
