/*
 * Captures a transform's rotation when a tween starts and computes each later rotation from that
 * capture, not from the previous frame, so errors do not build up. Startup fixes the start and the
 * end or change, and Apply scales or slerps between them. Both look the transform up again through
 * its Ref and do nothing once it is gone.
 */
#include "engine/tween/RotationTween.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

Quaternion ReadRotation(const Transform& t, Space space) {
    return space == Space::World ? t.rotation() : t.localRotation();
}

Vector3 ReadEuler(const Transform& t, Space space) {
    return space == Space::World ? t.eulerAngles() : t.localEulerAngles();
}

void WriteRotation(Transform& t, Space space, const Quaternion& q) {
    if (space == Space::World) {
        t.SetRotation(q);
    } else {
        t.SetLocalRotation(q);
    }
}

}  // namespace

EulerRotationTween::EulerRotationTween(Ref<Transform> transform, Space space, const Vector3& endEuler,
                                       RotateMode mode, float duration, EndAtStart endAtStart)
    : Tween(duration),
      transform_(transform),
      space_(space),
      endArgument_(endEuler),
      mode_(mode),
      endAtStart_(std::move(endAtStart)) {}

// An endAtStart_ function takes precedence over both the end argument and the relative flag, and
// is used in the two Fast modes alone. The axis modes treat endArgument_ as the angles to add.
void EulerRotationTween::Startup() {
    Transform* t = transform_.Get();
    if (!t) return;
    startEuler_ = ReadEuler(*t, space_);
    switch (mode_) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360:
            startRotation_ = ReadRotation(*t, space_);
            if (endAtStart_) {
                endEuler_ = endAtStart_(*t, startEuler_);
            } else {
                endEuler_ = relative() ? startEuler_ + endArgument_ : endArgument_;
            }
            change_ = endEuler_ - startEuler_;
            // Fast takes the short way on each axis: from 350 to 10 the change is +20, not -340.
            // FastBeyond360 keeps the plain difference, so 0 to 720 makes two full turns.
            if (mode_ == RotateMode::Fast) {
                change_ = {Mathf::DeltaAngle(startEuler_.x, endEuler_.x),
                           Mathf::DeltaAngle(startEuler_.y, endEuler_.y),
                           Mathf::DeltaAngle(startEuler_.z, endEuler_.z)};
            }
            break;
        case RotateMode::WorldAxisAdd:
            // This mode reads and writes the world rotation whatever space_ says, and Apply has to
            // match that.
            startRotation_ = t->rotation();
            change_ = endArgument_;
            break;
        case RotateMode::LocalAxisAdd:
            startRotation_ = ReadRotation(*t, space_);
            change_ = endArgument_;
            break;
    }
}

void EulerRotationTween::Apply(float progress, int loop) {
    Transform* t = transform_.Get();
    if (!t) return;
    const bool incremental = loopType() == LoopType::Incremental && loop > 0;
    // Incremental loops add one whole change per finished loop: loop 2 at progress 0.5 gives 2.5
    // times change_. The exact end and start below are skipped then, as they belong to the first
    // loop.
    const Vector3 angles = change_ * (progress + (incremental ? static_cast<float>(loop) : 0.0f));
    switch (mode_) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360:
            // The end is set from the end angles themselves, so the last update lands on them.
            if (progress == 1.0f && !incremental) {
                WriteRotation(*t, space_, Quaternion::Euler(endEuler_));
            } else if (progress == 0.0f && !incremental) {
                WriteRotation(*t, space_, startRotation_);
            } else {
                WriteRotation(*t, space_, Quaternion::Euler(startEuler_ + angles));
            }
            break;
        case RotateMode::WorldAxisAdd:
            // Multiplying on the left turns about the world axes; LocalAxisAdd multiplies on the
            // right, which turns about the object's own axes.
            t->SetRotation(Quaternion::Euler(angles) * startRotation_);
            break;
        case RotateMode::LocalAxisAdd:
            WriteRotation(*t, space_, startRotation_ * Quaternion::Euler(angles));
            break;
    }
}

ArcRotationTween::ArcRotationTween(Ref<Transform> transform, Space space, const Quaternion& end,
                                   float duration, EndAtStart endAtStart)
    : Tween(duration),
      transform_(transform),
      space_(space),
      endArgument_(end),
      endAtStart_(std::move(endAtStart)) {}

void ArcRotationTween::Startup() {
    Transform* t = transform_.Get();
    if (!t) return;
    start_ = ReadRotation(*t, space_);
    if (endAtStart_) {
        end_ = endAtStart_(*t, start_);
    } else {
        // A relative end is applied after the start rotation, so it turns about the object's
        // starting axes.
        end_ = relative() ? start_ * endArgument_ : endArgument_;
    }
}

void ArcRotationTween::Apply(float progress, int /*loop*/) {
    Transform* t = transform_.Get();
    if (!t) return;
    // The exact ends are written as stored, free of slerp rounding. Progress outside 0 to 1 goes
    // through the unclamped slerp, so an overshooting curve turns past the end.
    if (progress == 1.0f) {
        WriteRotation(*t, space_, end_);
    } else if (progress == 0.0f) {
        WriteRotation(*t, space_, start_);
    } else {
        WriteRotation(*t, space_, Quaternion::SlerpUnclamped(start_, end_, progress));
    }
}

}  // namespace engine
