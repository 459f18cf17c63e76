/*
 * Turns a list of points into a polyline with a running distance for each point, then maps
 * progress to a place on it. Startup has to run before Apply, because it fills path_ and
 * distances_ in step and PointAt searches one to index the other. Apply adds the lap shift and
 * writes the result in the tween's space.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <iterator>

namespace engine {

PathTween::PathTween(Ref<Transform> transform, Space space, std::vector<Vector3> points, float duration)
    : Tween(duration), transform_(transform), space_(space), points_(std::move(points)) {}

void PathTween::Startup() {
    Transform* t = transform_.Get();
    const Vector3 start = !t ? Vector3::zero : (space_ == Space::World ? t->position() : t->localPosition());
    path_.clear();
    path_.reserve(points_.size() + 1);
    path_.push_back(start);
    // Relative points are offsets from the start, not from the point before: start x 1 with
    // offsets 2 and 3 gives 1, 3, 4.
    for (const Vector3& p : points_)
        path_.push_back(relative() ? start + p : p);
    distances_.assign(path_.size(), 0.0);
    for (size_t i = 1; i < path_.size(); ++i) {
        distances_[i] = distances_[i - 1] + Vector3::Distance(path_[i - 1], path_[i]);
    }
}

Vector3 PathTween::PointAt(float progress) const {
    if (path_.empty()) return Vector3::zero;
    if (progress >= 1.0f) return path_.back();
    const double total = distances_.back();
    if (progress <= 0.0f || total <= 0.0) return path_.front();
    const double distance = progress * total;
    // The first point further along than `distance` ends the segment we are on.
    const auto next = std::upper_bound(distances_.begin(), distances_.end(), distance);
    // With distances 0, 3, 3, 7 and distance 3.5, end is 3 and begin 2, so along is 0.5 / 4 =
    // 0.125 and the zero-length segment is stepped over. The distance is above 0 here, so end is
    // at least 1.
    const size_t end =
        std::min(static_cast<size_t>(std::distance(distances_.begin(), next)), path_.size() - 1);
    const size_t begin = end - 1;
    const double length = distances_[end] - distances_[begin];
    const float along = length > 0.0 ? static_cast<float>((distance - distances_[begin]) / length) : 1.0f;
    return Vector3::LerpUnclamped(path_[begin], path_[end], along);
}

void PathTween::Apply(float progress, int loop) {
    Transform* t = transform_.Get();
    if (!t) return;
    Vector3 p = PointAt(progress);
    if (loopType() == LoopType::Incremental && loop > 0) {
        p += (path_.back() - path_.front()) * static_cast<float>(loop);
    }
    if (space_ == Space::World) {
        t->SetPosition(p);
    } else {
        t->SetLocalPosition(p);
    }
}

}  // namespace engine
