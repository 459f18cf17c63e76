/*
 * Scrolls content within a view by moving the content's anchored position. Drag handlers place it
 * from the pointer, while LateUpdate applies spring and inertia after release, samples velocity
 * during a drag and reports changes of the normalized position. Both rely on CalculateOffset,
 * which compares content and view bounds in the view's space. The velocity is shared: a drag
 * builds it up, release leaves it for LateUpdate to use, and a new press, disabling or setting a
 * normalized position clears it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* view = viewRect();
    return view ? view->rect() : Rect();
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content.Get();
    const RectTransform* view = viewRect();
    if (!c || !view) return Rect();
    // Starting from infinities lets the first corner set both limits. Going through world corners
    // takes the content's own scale and rotation into account.
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& corner : c->GetWorldCorners()) {
        Vector3 local = view->InverseTransformPoint(corner);
        min = Vector2::Min(min, {local.x, local.y});
        max = Vector2::Max(max, {local.x, local.y});
    }
    Rect bounds = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    // Content smaller than the view counts as the view's size, placed around the content's pivot.
    const Rect viewBounds = ViewBounds();
    // Content 60 wide in a view 100 wide has an excess of 40: pivot 0 adds it all on the right,
    // pivot 1 on the left, pivot 0.5 adds 20 to each side. The scroll range on that axis becomes
    // zero.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = viewBounds.size()[axis] - bounds.size()[axis];
        if (excess <= 0.0f) continue;
        const float pivot = c->pivot()[axis];
        if (axis == 0) {
            bounds.x -= excess * pivot;
            bounds.width += excess;
        } else {
            bounds.y -= excess * pivot;
            bounds.height += excess;
        }
    }
    return bounds;
}

// The result is the correction that brings an edge back to the view; a disabled axis stays at
// zero. With a view from 0 to 100 and content from 0 to 300, a delta of 20 gives -20, and a delta
// of -250 leaves the right edge at 50 and gives 50.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    if (horizontal) {
        const float min = bounds.xMin() + delta.x;
        const float max = bounds.xMax() + delta.x;
        if (min > view.xMin())
            offset.x = view.xMin() - min;
        else if (max < view.xMax())
            offset.x = view.xMax() - max;
    }
    if (vertical) {
        const float min = bounds.yMin() + delta.y;
        const float max = bounds.yMax() + delta.y;
        if (max < view.yMax())
            offset.y = view.yMax() - max;
        else if (min > view.yMin())
            offset.y = view.yMin() - min;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Resistance grows with distance and the result stays below the view size. For 100 past the
    // edge of a 200 wide view, 1 - 1 / 1.275 is about 0.216, so the content shows about 43 past
    // it.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A disabled axis keeps its current value, whatever drag or inertia asked for.
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    if (!position.Equals(c->anchoredPosition())) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Pressing stops content that is still coasting, even if no drag follows.
    velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    // From the press point, so the content follows the finger exactly (the drag threshold is not lost).
    pointerStartLocal_ = viewRect()->ScreenPointToLocalPoint(eventData.pressPosition);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !content) return;
    const Vector2 local = viewRect()->ScreenPointToLocalPoint(eventData.position);
    // Measured from the start of the drag and not from the last event, so the rubber band's
    // damping does not build up from one event to the next.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        // After adding the offset, the position sits exactly at the edge. The offset points back
        // inside, so subtracting its damped value moves the content outward again by the reduced
        // amount.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The velocity is left alone, so LateUpdate can carry the content on from the speed of the
    // drag.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && (!offset.Equals(Vector2::zero) || !velocity_.Equals(Vector2::zero)) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from inertia. It starts from the current
            // velocity, so a fling runs smoothly into the return, and speeds below 1 are cut to
            // zero to let the content settle.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                float smooth = elasticity;
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   smooth, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // The content has not been moved yet, so the difference is this frame's step; correcting
        // it now keeps an overshoot from being shown.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        const Vector2 newVelocity = (c->anchoredPosition() - previousPosition_) / dt;
        // Blending evens out jumps between frames. With dt at 0.02 the factor is 0.2, so a
        // velocity of 0 moves to 100 when the frame's own speed is 500.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    // Updated while not dragging too, so the first sample of a drag does not include older
    // movement.
    previousPosition_ = c->anchoredPosition();
    const Vector2 normalized = normalizedPosition();
    if (!normalized.Equals(lastReported_)) {
        // lastReported_ starts at (-1, -1), so an x below -0.5 is taken as the first report, which
        // is stored without raising the event.
        const bool first = lastReported_.x < -0.5f;
        lastReported_ = normalized;
        if (!first) onValueChanged.Invoke(normalized);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float range = bounds.size()[axis] - view.size()[axis];
        const float from = (axis == 0 ? view.xMin() - bounds.xMin() : view.yMin() - bounds.yMin());
        // With a view from 0 to 100 and content from -50 to 250, the range is 200 and the view
        // starts 50 in, giving 0.25. Without a range, the division is avoided and the result is 0
        // or 1.
        out[axis] = range > 0.0f ? from / range : (from > 0.0f ? 1.0f : 0.0f);
    }
    return out;
}

// The inverse of normalizedPosition for one axis. In that same layout, a value of 0.75 wants 150
// where 50 is current, so the content moves by -100. The value is not limited to 0..1 here.
void ScrollRect::NormalizedOnAxis(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float range = bounds.size()[axis] - view.size()[axis];
    const float current = axis == 0 ? view.xMin() - bounds.xMin() : view.yMin() - bounds.yMin();
    const float wanted = value * range;
    Vector2 position = c->anchoredPosition();
    // The content moves the other way from the view.
    position[axis] -= wanted - current;
    // Written directly and not through SetContentAnchoredPosition, so code can also scroll an axis
    // that is disabled for dragging.
    if (!position.Equals(c->anchoredPosition())) c->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    NormalizedOnAxis(0, position.x);
    NormalizedOnAxis(1, position.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    NormalizedOnAxis(0, value);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    NormalizedOnAxis(1, value);
}

// StopMovement is registered as a method so that a scene's event binding can call it by name.
ENGINE_REGISTER_COMPONENT(ScrollRect) {
    r.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
