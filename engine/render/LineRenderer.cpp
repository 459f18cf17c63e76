/*
 * Stores the points of a line, guards access to them by index and converts them to world space on
 * request. SetPosition writes only to points that exist, so SetPositionCount or SetPositions has
 * to make room first. A bad index is logged and otherwise has no effect on the line.
 */
#include "engine/render/LineRenderer.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // The clamp comes before the cast, since a negative int would turn into an enormous size_t.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // Compared as signed ints, so -1 is caught here before the cast below could wrap it.
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer on '" + name() + "': SetPosition index " + std::to_string(index) +
                        " is out of range (positionCount is " + std::to_string(positionCount()) + ")");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer on '" + name() + "': GetPosition index " + std::to_string(index) +
                        " is out of range (positionCount is " + std::to_string(positionCount()) + ")");
        return Vector3::zero;
    }
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> points) {
    positions = std::move(points);
}

std::vector<Vector3> LineRenderer::worldPositions() const {
    // Already in world space, so the points are returned as a copy without touching the transform.
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    // Uses the transform as it is now; the result is a snapshot and does not follow later movement
    // of the object.
    for (const Vector3& p : positions)
        out.push_back(transform()->TransformPoint(p));
    return out;
}

ENGINE_REGISTER_COMPONENT(LineRenderer) {
    r.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

}  // namespace engine
