#pragma once
// The two ways a transform's rotation is tweened (the modes are described in TransformTweens.h):
//  - EulerRotationTween interpolates Euler angles (RotateMode::Fast, FastBeyond360) or adds a
//    growing rotation about world or local axes (WorldAxisAdd, LocalAxisAdd).
//  - ArcRotationTween turns along the shortest arc between two orientations (quaternion targets,
//    look-at). Incremental loops play as Restart loops here.
// Either may work out its end when it starts (look-at measures the direction to the point then).

#include "engine/core/InlineFunction.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace engine {

class EulerRotationTween final : public Tween {
public:
    // Computes the end angles at start-up from the transform and its start angles.
    using EndAtStart = InlineFunction<Vector3(const Transform&, const Vector3& startEuler)>;

    EulerRotationTween(Ref<Transform> transform, Space space, const Vector3& endEuler, RotateMode mode,
                       float duration, EndAtStart endAtStart = {});

protected:
    void Startup() override;
    void Apply(float progress, int loop) override;

private:
    Ref<Transform> transform_;
    Space space_;
    Vector3 endArgument_;
    RotateMode mode_;
    EndAtStart endAtStart_;
    Vector3 startEuler_;
    Vector3 endEuler_;
    Vector3 change_;
    Quaternion startRotation_;  // in the tween's space; world space for WorldAxisAdd
};

class ArcRotationTween final : public Tween {
public:
    using EndAtStart = InlineFunction<Quaternion(const Transform&, const Quaternion& start)>;

    ArcRotationTween(Ref<Transform> transform, Space space, const Quaternion& end, float duration,
                     EndAtStart endAtStart = {});

protected:
    void Startup() override;
    void Apply(float progress, int loop) override;

private:
    Ref<Transform> transform_;
    Space space_;
    Quaternion endArgument_;
    EndAtStart endAtStart_;
    Quaternion start_;
    Quaternion end_;
};

}  // namespace engine
