#pragma once
// TrailRenderer: a ribbon behind a moving object. After every frame's updates (LateUpdate) it
// adds the object's position as a new point when it has moved at least minVertexDistance from the
// last one, and drops points older than `time` seconds of the game clock; with `time` 0 or less
// the trail vanishes at once and stays empty. While `emitting` is false no points are added (old
// ones still fade out). Clear() removes every point now. With autodestruct the object is
// destroyed once its trail, having had points, is empty again.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    bool emitting = true;
    float minVertexDistance = 0.1f;
    bool autodestruct = false;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    struct Point {
        Vector3 position;
        float time = 0;  // game clock when it was added
    };

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first; (0, 0, 0) when `index` is out of range.
    Vector3 GetPosition(int index) const;
    const std::vector<Point>& points() const { return points_; }

    void LateUpdate() override;
    void OnDisable() override { Clear(); }

private:
    std::vector<Point> points_;
    bool hadPoints_ = false;
};

}  // namespace engine
