#pragma once
// Transform: position, rotation and scale of a GameObject and its place in the hierarchy. A
// Transform owns its children's GameObjects. World values are cached and recomputed lazily when
// this transform or an ancestor changes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform;

// Told whenever the world pose of a watched transform may have changed: its own change or an
// ancestor's. The physics world watches the transforms of its colliders, so that a query brings up
// to date only what moved. The rule that makes it cheap: a transform whose pose is already stale
// is not told again when an ancestor moves, so a watcher reads the pose (position, rotation or
// matrix) of each transform it was told about, and of each transform it starts watching.
class TransformWatcher {
public:
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // Local values, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);

    // World values.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Turns the forward axis toward `target`, keeping `worldUp` as up. A zero direction changes nothing.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the root of its scene). With worldPositionStays the
    // world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path "A/B/C" below this transform; null when absent.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped whenever the world pose of this transform may have changed (its own or an
    // ancestor's change); physics and renderers compare it to skip unchanged objects.
    uint64_t changeStamp() const { return changeStamp_; }

    // One watcher per transform at most (the physics world's), or null. The watcher is not owned;
    // whoever sets it clears it before either of them goes.
    TransformWatcher* watcher() const { return watcher_; }
    void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

protected:
    // Subclasses (RectTransform) recompute their layout when the pose changes.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class SceneManagerState;
    friend class ComponentLifecycle;
    void MarkDirty();
    void UpdateWorld() const;
    std::unique_ptr<GameObject> ReleaseChild(GameObject* child);

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    uint64_t changeStamp_ = 0;
    TransformWatcher* watcher_ = nullptr;
    mutable bool worldDirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity;
};

}  // namespace engine
