/*
 * Lays out UI rectangles from anchors and converts points between screen and local space. Setters
 * store a value and run RecalculateLayout, which derives size and local position from the parent's
 * rectangle and goes down to the children when the rectangle changed. In the other direction,
 * OnTransformChanged turns outside moves into a new anchored position. The applying_ flag keeps
 * the class's own writes out of that path, and the synced parent and position show what an outside
 * change altered.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    GameObject* object = CreateWith(std::move(name), parent, std::make_unique<RectTransform>());
    // The first pass places the object by its default anchors and records its parent, so a later
    // direct move is not mistaken for a change of parent.
    static_cast<RectTransform*>(object->transform())->RecalculateLayout();
    return object;
}

RectTransform::RectTransform() = default;

RectTransform* RectTransform::parentRectTransform() const {
    return dynamic_cast<RectTransform*>(parent());
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = parentRectTransform()) return p->rect();
    return Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot picks a point between the anchors. With anchors (0, 0) to (1, 1) and pivot (0,
    // 0.5), the fraction is (0, 0.5); in a 200 by 100 parent whose corner is (-100, -50) that
    // gives (-100, 0).
    Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Vector2::Scale(parent.size(), anchor);
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    SetAnchors(value, anchorMax_);
}
void RectTransform::SetAnchorMax(const Vector2& value) {
    SetAnchors(anchorMin_, value);
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    RecalculateLayout();
}
void RectTransform::SetPivot(const Vector2& value) {
    pivot_ = value;
    RecalculateLayout();
}
void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition_ = value;
    RecalculateLayout();
}
void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    Vector3 local = localPosition();
    if (local.z != value.z) {
        applying_ = true;
        SetLocalPosition({local.x, local.y, value.z});
        applying_ = false;
    }
    SetAnchoredPosition({value.x, value.y});
}
void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta_ = value;
    RecalculateLayout();
}
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize = parentRect().size();
    Vector2 delta = sizeDelta_;
    // Solves the size formula in RecalculateLayout for sizeDelta. Under a 200 wide parent with
    // anchors 0 and 1, a wanted width of 150 gives 150 - 200 = -50.
    delta[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(delta);
}

void RectTransform::RecalculateLayout() {
    const Rect parent = parentRect();
    const Rect before = rect();
    if (!drivenByCanvas_) {
        size_ = Vector2::Scale(anchorMax_ - anchorMin_, parent.size()) + sizeDelta_;
        ApplyLocalPosition(AnchorReference(parent) + anchoredPosition_);
    }
    // Children are placed in this transform's local space, so a move that leaves the rectangle
    // equal needs no pass over them.
    if (!(rect() == before)) PropagateToChildren();
}

void RectTransform::ApplyLocalPosition(const Vector2& xy) {
    Vector3 local = localPosition();
    // Recorded before the early return, so a new parent is noted even when the position happens to
    // stay the same.
    syncedParent_ = ParentId();
    syncedLocal_ = xy;
    if (local.x == xy.x && local.y == xy.y) return;
    applying_ = true;
    SetLocalPosition({xy.x, xy.y, local.z});
    applying_ = false;
}

void RectTransform::PropagateToChildren() {
    for (int i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->RecalculateLayout();
}

void RectTransform::DriveAsCanvasRoot(const Vector2& size, const Vector3& position, float scale) {
    const Rect before = rect();
    drivenByCanvas_ = true;
    anchorMin_ = Vector2::zero;
    anchorMax_ = Vector2::zero;
    pivot_ = {0.5f, 0.5f};
    size_ = size;
    // With both anchors at zero, sizeDelta equal to the size keeps the stored values consistent
    // with the normal size formula.
    sizeDelta_ = size;
    applying_ = true;
    // Uniform, so 3D content placed under a canvas (the skin previews' rigs and their cameras)
    // keeps its proportions: a depth left at 1 would push such a camera back at small screens.
    if (localScale() != Vector3(scale, scale, scale)) SetLocalScale({scale, scale, scale});
    if (!(this->position() == position)) SetPosition(position);
    applying_ = false;
    // RecalculateLayout skips position for a driven root, so the anchored and synced values are
    // taken from the resulting pose here.
    Vector3 local = localPosition();
    anchoredPosition_ = {local.x, local.y};
    syncedLocal_ = anchoredPosition_;
    syncedParent_ = ParentId();
    if (!(rect() == before)) PropagateToChildren();
}

void RectTransform::OnTransformChanged() {
    // Ignores writes made by this class, and changes that arrive while no game object is attached.
    if (applying_ || !gameObject()) return;
    const Vector3 local = localPosition();
    const Vector2 xy{local.x, local.y};
    if (ParentId() != syncedParent_) {
        // Reparented. Kept local values (SetParent without keeping the world pose) keep the
        // anchored layout; a kept world pose keeps the position and moves the anchored position.
        if (xy.Equals(syncedLocal_)) {
            RecalculateLayout();
            return;
        }
        anchoredPosition_ = xy - AnchorReference(parentRect());
        // The anchored position was just solved against the new parent, so this pass yields the
        // same x and y while refitting the size and recording the parent.
        RecalculateLayout();
        return;
    }
    // A direct move changes the anchored position but not the size, so no layout pass is needed.
    // With the reference point at (-100, 0), a move to (-70, 5) stores (30, 5).
    if (!xy.Equals(syncedLocal_) && !drivenByCanvas_) {
        anchoredPosition_ = xy - AnchorReference(parentRect());
        syncedLocal_ = xy;
    }
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners)
        c = TransformPoint(c);
    return corners;
}

namespace {
// Where the ray through a screen pixel (along +z) meets the plane of `t`, in t's local space.
// Screen-space canvases put pixels in world x/y, so for an unrotated UI this is a plain inverse.
Vector2 ScreenToLocal(const Transform* t, const Vector2& screen) {
    if (!t) return screen;
    const Vector3 normal = t->forward();
    const Vector3 origin{screen.x, screen.y, 0.0f};
    const Vector3 planePoint = t->position();
    Vector3 hit = origin;
    // When the plane is edge-on to the ray, the division would blow up, so the point at z = 0 is
    // used instead.
    if (std::fabs(normal.z) > 1e-6f) {
        float along = Vector3::Dot(planePoint - origin, normal) / normal.z;
        hit = origin + Vector3(0, 0, along);
    }
    Vector3 local = t->InverseTransformPoint(hit);
    return {local.x, local.y};
}
}  // namespace

Vector2 RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint) const {
    return ScreenToLocal(this, screenPoint);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    return rect().Contains(ScreenPointToLocalPoint(screenPoint));
}

Vector2 RectTransform::LocalPointToScreenPoint(const Vector2& localPoint) const {
    Vector3 world = TransformPoint(Vector3(localPoint.x, localPoint.y, 0.0f));
    return {world.x, world.y};
}

Vector2 RectTransform::ScreenPointToAnchoredPosition(const Vector2& screenPoint) const {
    // Anchored positions are measured in the parent's space, so the point is converted there and
    // not into this transform's own space. With no parent, screen coordinates are used as they
    // are.
    Vector2 inParent = ScreenToLocal(parent(), screenPoint);
    return inParent - AnchorReference(parentRect());
}

}  // namespace engine
