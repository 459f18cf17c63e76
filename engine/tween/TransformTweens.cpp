/*
 * Creates the tweens that move, turn and scale a transform. Positions and scales have a plain
 * getter and setter, so they go through TransformValue to the generic ToFor. Rotations and paths
 * need state captured at start-up, so they use their own Tween classes, which AddForTransform
 * registers with the current TweenSystem. Each route runs CheckTransform first, so a null
 * transform gives a warning and an empty handle instead of a tween.
 */
#include "engine/tween/TransformTweens.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/TweenMemory.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {
namespace {

// The operation name is the public function's own, so the warning points at the call the user
// wrote.
bool CheckTransform(const Transform* transform, const char* operation) {
    if (transform) return true;
    Debug::LogWarning(std::string("Tweens::") + operation + ": no transform to tween");
    return false;
}

// A value of the transform read and written through two plain functions.
template <class T>
TweenHandle TransformValue(const char* operation, Transform* transform, T (*get)(const Transform&),
                           void (*set)(Transform&, T), T to, float duration) {
    if (!CheckTransform(transform, operation)) return {};
    // The lambdas outlive this call, so they hold a Ref and look the transform up on each use.
    // Once it is gone, the getter returns a default value and the setter does nothing.
    Ref<Transform> ref(transform);
    return ToFor<T>(
        ref,
        [ref, get] {
            const Transform* t = ref.Get();
            return t ? get(*t) : T{};
        },
        [ref, set](T value) {
            if (Transform* t = ref.Get()) set(*t, value);
        },
        to, duration);
}

// One coordinate of a position; the other two follow whatever else moves the transform.
template <int Axis, bool Local>
float GetAxis(const Transform& t) {
    return (Local ? t.localPosition() : t.position())[Axis];
}
// Reads the whole position again on each write and replaces one coordinate. MoveX and MoveY can
// therefore run on the same transform at once without undoing each other.
template <int Axis, bool Local>
void SetAxis(Transform& t, float value) {
    Vector3 p = Local ? t.localPosition() : t.position();
    p[Axis] = value;
    if (Local) {
        t.SetLocalPosition(p);
    } else {
        t.SetPosition(p);
    }
}
// Axis and Local are template arguments because TransformValue takes plain function pointers,
// which cannot carry captured values. Each combination gets its own getter and setter.
template <int Axis, bool Local>
TweenHandle MoveAxis(const char* operation, Transform* transform, float to, float duration) {
    return TransformValue<float>(operation, transform, &GetAxis<Axis, Local>, &SetAxis<Axis, Local>, to,
                                 duration);
}

// These wrappers give the Transform members the exact signatures TransformValue expects, with the
// value passed by copy.
Vector3 GetPosition(const Transform& t) {
    return t.position();
}
void SetPosition(Transform& t, Vector3 p) {
    t.SetPosition(p);
}
Vector3 GetLocalPosition(const Transform& t) {
    return t.localPosition();
}
void SetLocalPosition(Transform& t, Vector3 p) {
    t.SetLocalPosition(p);
}
Vector3 GetLocalScale(const Transform& t) {
    return t.localScale();
}
void SetLocalScale(Transform& t, Vector3 s) {
    t.SetLocalScale(s);
}

// Tags and links a tween kind of this library to its transform and hands it to the system.
TweenHandle AddForTransform(std::shared_ptr<Tween> tween, Transform* transform) {
    // Add comes first because it returns the handle on which the target and link are then set.
    return TweenSystem::Current().Add(std::move(tween)).SetTarget(transform).SetLink(transform);
}

// toEuler is an end orientation in the Fast modes and an amount to add in the axis modes; the
// tween decides which when it starts.
TweenHandle RotateEuler(const char* operation, Transform* transform, Space space, const Vector3& toEuler,
                        float duration, RotateMode mode) {
    if (!CheckTransform(transform, operation)) return {};
    return AddForTransform(MakeTween<EulerRotationTween>(transform, space, toEuler, mode, duration),
                           transform);
}

// Shared by the quaternion functions, whose end is known up front; LookAt builds its own arc tween
// because its end is measured later.
TweenHandle RotateArc(const char* operation, Transform* transform, Space space, const Quaternion& to,
                      float duration) {
    if (!CheckTransform(transform, operation)) return {};
    return AddForTransform(MakeTween<ArcRotationTween>(transform, space, to, duration), transform);
}

TweenHandle FollowPath(const char* operation, Transform* transform, Space space, std::vector<Vector3> points,
                       float duration) {
    if (!CheckTransform(transform, operation)) return {};
    return AddForTransform(MakeTween<PathTween>(transform, space, std::move(points), duration), transform);
}

}  // namespace

// Writes all three world coordinates on each update, so it overrides a MoveX, MoveY or MoveZ
// running on the same transform whenever it is applied after them.
TweenHandle Move(Transform* transform, const Vector3& to, float duration) {
    return TransformValue<Vector3>("Move", transform, &GetPosition, &SetPosition, to, duration);
}
// The first template argument indexes the vector, 0 for x, 1 for y and 2 for z; the second selects
// local instead of world position.
TweenHandle MoveX(Transform* transform, float to, float duration) {
    return MoveAxis<0, false>("MoveX", transform, to, duration);
}
TweenHandle MoveY(Transform* transform, float to, float duration) {
    return MoveAxis<1, false>("MoveY", transform, to, duration);
}
TweenHandle MoveZ(Transform* transform, float to, float duration) {
    return MoveAxis<2, false>("MoveZ", transform, to, duration);
}
TweenHandle LocalMove(Transform* transform, const Vector3& to, float duration) {
    return TransformValue<Vector3>("LocalMove", transform, &GetLocalPosition, &SetLocalPosition, to,
                                   duration);
}
TweenHandle LocalMoveX(Transform* transform, float to, float duration) {
    return MoveAxis<0, true>("LocalMoveX", transform, to, duration);
}
TweenHandle LocalMoveY(Transform* transform, float to, float duration) {
    return MoveAxis<1, true>("LocalMoveY", transform, to, duration);
}
TweenHandle LocalMoveZ(Transform* transform, float to, float duration) {
    return MoveAxis<2, true>("LocalMoveZ", transform, to, duration);
}

TweenHandle Rotate(Transform* transform, const Vector3& toEuler, float duration, RotateMode mode) {
    return RotateEuler("Rotate", transform, Space::World, toEuler, duration, mode);
}
// With RotateMode::WorldAxisAdd this still turns about the world axes, because EulerRotationTween
// ignores the space in that mode.
TweenHandle LocalRotate(Transform* transform, const Vector3& toEuler, float duration, RotateMode mode) {
    return RotateEuler("LocalRotate", transform, Space::Self, toEuler, duration, mode);
}
// Takes the orientation itself, so no Euler angles are involved and there is no mode to choose; a
// turn of more than 180 degrees needs Rotate with a suitable mode.
TweenHandle RotateQuaternion(Transform* transform, const Quaternion& to, float duration) {
    return RotateArc("RotateQuaternion", transform, Space::World, to, duration);
}
TweenHandle LocalRotateQuaternion(Transform* transform, const Quaternion& to, float duration) {
    return RotateArc("LocalRotateQuaternion", transform, Space::Self, to, duration);
}

// Both branches measure in world space, to agree with t.position() and the world point given. The
// target is captured by value, so the turn aims at a fixed point even if something there moves
// later.
TweenHandle LookAt(Transform* transform, const Vector3& towards, float duration,
                   AxisConstraint axisConstraint, const Vector3& up) {
    if (!CheckTransform(transform, "LookAt")) return {};
    // The facing rotation is measured when the tween starts, from wherever the transform is then.
    auto facing = [towards, up](const Transform& t, const Quaternion& start) {
        const Vector3 direction = towards - t.position();
        // A transform standing exactly on the point has no direction to face, so it keeps its
        // starting rotation.
        return direction.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(direction, up) : start;
    };
    if (axisConstraint == AxisConstraint::None) {
        // The identity is a placeholder: the facing function supplies the end when the tween
        // starts.
        return AddForTransform(
            MakeTween<ArcRotationTween>(transform, Space::World, Quaternion::identity, duration, facing),
            transform);
    }
    // Constrained: only the one Euler angle turns, the short way.
    const int axis = axisConstraint == AxisConstraint::X ? 0 : (axisConstraint == AxisConstraint::Y ? 1 : 2);
    // The other two angles are copied from the start, so their change is 0. With start (10, 350,
    // 0), the Y constraint and a facing y of 20, the end is (10, 20, 0) and Fast mode turns y by
    // +30.
    auto constrained = [facing, axis](const Transform& t, const Vector3& startEuler) {
        Vector3 end = startEuler;
        end[axis] = facing(t, t.rotation()).eulerAngles()[axis];
        return end;
    };
    // The zero end is likewise replaced by the result of constrained.
    return AddForTransform(MakeTween<EulerRotationTween>(transform, Space::World, Vector3::zero,
                                                         RotateMode::Fast, duration, constrained),
                           transform);
}

// Scale works on the local scale, so a scaled parent still multiplies the result.
TweenHandle Scale(Transform* transform, const Vector3& to, float duration) {
    return TransformValue<Vector3>("Scale", transform, &GetLocalScale, &SetLocalScale, to, duration);
}
// Sets the same value on all three axes, so a non-uniform start ends up uniform.
TweenHandle Scale(Transform* transform, float to, float duration) {
    return Scale(transform, Vector3(to, to, to), duration);
}

// The points are world positions and do not include the start, which PathTween puts in front of
// them when it starts. An empty list therefore leaves a path of one point, and the transform stays
// where it was.
TweenHandle Path(Transform* transform, std::vector<Vector3> points, float duration, PathType /*pathType*/) {
    return FollowPath("Path", transform, Space::World, std::move(points), duration);
}
// The points are local positions, so the path moves along with the transform's parent.
TweenHandle LocalPath(Transform* transform, std::vector<Vector3> points, float duration,
                      PathType /*pathType*/) {
    return FollowPath("LocalPath", transform, Space::Self, std::move(points), duration);
}

}  // namespace engine::Tweens
