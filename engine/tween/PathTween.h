#pragma once
// PathTween: moves a transform along straight segments at constant speed. The path is the
// transform's position when the tween starts followed by the given points (offsets from that
// start with SetRelative); progress p puts it at the point p × (total length) along the path.
// Overshooting curves are clamped to the ends of the path. Incremental loops shift every lap by
// the distance from the first point to the last.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

class PathTween final : public Tween {
public:
    PathTween(Ref<Transform> transform, Space space, std::vector<Vector3> points, float duration);

    // The point at `progress` along the path built at start-up (for tests and gizmos).
    Vector3 PointAt(float progress) const;

protected:
    void Startup() override;
    void Apply(float progress, int loop) override;

private:
    Ref<Transform> transform_;
    Space space_;
    std::vector<Vector3> points_;
    std::vector<Vector3> path_;
    std::vector<double> distances_;  // distance along the path at each point of path_
};

}  // namespace engine
