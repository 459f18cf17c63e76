#pragma once
// LineRenderer: a polyline through its points, drawn with the renderer's material. Points are in
// world space when useWorldSpace is true (the default) and in the object's local space otherwise;
// worldPositions() gives them in world space either way. The width runs from startWidth at the
// first point to endWidth at the last, the colour likewise.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are (0, 0, 0); extra points are dropped. Negative counts count as 0.
    void SetPositionCount(int count);
    // Logs an error and changes nothing when `index` is not below positionCount().
    void SetPosition(int index, const Vector3& position);
    // (0, 0, 0) with a logged error when `index` is out of range.
    Vector3 GetPosition(int index) const;
    // Replaces every point (and the count).
    void SetPositions(std::vector<Vector3> points);
    std::vector<Vector3> worldPositions() const;
};

}  // namespace engine
