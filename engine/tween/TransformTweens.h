#pragma once
// Tweens of a Transform: position, rotation, scale, look-at and paths. Each tween holds a
// Ref<Transform>, is tagged with the transform (Tweens::Kill(transform) stops it) and is killed
// silently when the transform is destroyed. A null transform logs a warning and gives a dead
// handle. The transform pointer is only used during the call.
//
// Rotations to Euler angles interpolate the angles, as an animator would key them:
//  - RotateMode::Fast: each angle turns the short way (at most 180 degrees), so (0, 360, 0) from
//    (0, 0, 0) does not move. With SetRelative the given angles are added to the start angles
//    and then also taken the short way.
//  - RotateMode::FastBeyond360: the angles run from the start angles to the end angles as given,
//    whole turns included: SetRelative with (0, 360, 0) turns one full circle.
//  - RotateMode::WorldAxisAdd / LocalAxisAdd: the angles are a rotation added about the world
//    axes / the object's own axes (as Transform::Rotate with Space::World / Space::Self), always
//    relative, whole turns included.
// Quaternion targets and look-at turn along the shortest arc.

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };
// Which Euler angle a look-at may change (None: all of them).
enum class AxisConstraint { None, X, Y, Z };
// Straight segments between the points (the only kind the game uses).
enum class PathType { Linear };

namespace Tweens {

TweenHandle Move(Transform* transform, const Vector3& to, float duration);
TweenHandle MoveX(Transform* transform, float to, float duration);
TweenHandle MoveY(Transform* transform, float to, float duration);
TweenHandle MoveZ(Transform* transform, float to, float duration);
TweenHandle LocalMove(Transform* transform, const Vector3& to, float duration);
TweenHandle LocalMoveX(Transform* transform, float to, float duration);
TweenHandle LocalMoveY(Transform* transform, float to, float duration);
TweenHandle LocalMoveZ(Transform* transform, float to, float duration);

TweenHandle Rotate(Transform* transform, const Vector3& toEuler, float duration,
                   RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform* transform, const Vector3& toEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
TweenHandle RotateQuaternion(Transform* transform, const Quaternion& to, float duration);
TweenHandle LocalRotateQuaternion(Transform* transform, const Quaternion& to, float duration);
// Turns the transform's forward toward the world point `towards` (measured when the tween
// starts), keeping `up` as up. A point at the transform's own position leaves it as it is.
TweenHandle LookAt(Transform* transform, const Vector3& towards, float duration,
                   AxisConstraint axisConstraint = AxisConstraint::None, const Vector3& up = Vector3::up);

// Local scale.
TweenHandle Scale(Transform* transform, const Vector3& to, float duration);
TweenHandle Scale(Transform* transform, float to, float duration);

// Moves along the points in world space at constant speed (time share = share of the length).
// The path starts at the transform's position when the tween starts, then visits `points` in
// order. With SetRelative the points are offsets from that start. LocalPath does the same with
// the local position.
TweenHandle Path(Transform* transform, std::vector<Vector3> points, float duration,
                 PathType pathType = PathType::Linear);
TweenHandle LocalPath(Transform* transform, std::vector<Vector3> points, float duration,
                      PathType pathType = PathType::Linear);

}  // namespace Tweens
}  // namespace engine
