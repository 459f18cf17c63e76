/*
 * Records where its object has been as a list of timed points, oldest first, which LateUpdate
 * extends and expires.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/assets/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    if (emitting) {
        // A new point needs enough distance from the newest, so with a positive minVertexDistance
        // an object at rest adds none until its last one has expired.
        const Vector3 position = transform()->position();
        if (points_.empty() || Vector3::Distance(points_.back().position, position) >= minVertexDistance)
            points_.push_back({position, now});
    }
    if (time <= 0.0f) {
        points_.clear();
    } else {
        // With time 0.5, a point stamped 2.0 goes once now exceeds 2.5.
        std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    }
    // Remembered so that autodestruct waits for points to come and go; a trail that has not yet
    // left one is also empty but must not be destroyed.
    if (!points_.empty()) hadPoints_ = true;
    if (autodestruct && hadPoints_ && points_.empty()) Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(TrailRenderer) {
    r.Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("autodestruct", &TrailRenderer::autodestruct)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor);
}

}  // namespace engine
