/*
 * Keeps each object's local pose, derives its world pose on demand and maintains the parent and
 * child links. Setters store local values, converting world input through the parent, and call
 * MarkDirty, which stamps the change, tells the watcher and flags the subtree as stale. World
 * getters run UpdateWorld, which first brings the parent up to date and then caches the result.
 * Ownership of a GameObject lies in its parent's child list or, for a root, in its scene's list,
 * and reparenting moves it between them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManagerState.h"

namespace engine {

namespace {
// One counter serves all transforms, so no two changes get the same stamp and a later change has
// the higher one. The first stamp handed out is 1.
uint64_t gLatestStamp = 0;
uint64_t NextStamp() {
    return ++gLatestStamp;
}
}  // namespace

Transform::Transform() : changeStamp_(NextStamp()) {}
Transform::~Transform() = default;

void Transform::MarkDirty() {
    changeStamp_ = NextStamp();
    // Runs before worldDirty_ is set. If the pose was clean, a watcher that read it inside this
    // call would get the old cached values, so it should note the transform and read it later.
    if (watcher_) watcher_->TransformChanged(*this);
    // If this transform was already dirty, its descendants are too, and their watchers were told
    // when they became dirty (a watcher reads the pose it was told about, which cleans it): nothing
    // more to do.
    if (worldDirty_) {
        OnTransformChanged();
        return;
    }
    worldDirty_ = true;
    OnTransformChanged();
    for (auto& child : children_)
        child->transform()->MarkDirty();
}

// Const because it fills only the mutable cache. Asking the parent for its matrix updates the
// ancestors first, so a clean transform never sits below a stale one; the early return in
// MarkDirty depends on that.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        const Matrix4x4& p = parent_->localToWorldMatrix();
        localToWorld_ = p * local;
        worldPosition_ = p.MultiplyPoint3x4(localPosition_);
        // Rotation is combined from quaternions rather than taken out of the matrix, which also
        // contains scale.
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        localToWorld_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
Vector3 Transform::localEulerAngles() const {
    return localRotation_.eulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& e) {
    SetLocalRotation(Quaternion::Euler(e));
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local part is the parent's inverse times q, in that
    // order.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& e) {
    SetRotation(Quaternion::Euler(e));
}
// Writes both fields before a single MarkDirty, so the subtree is walked and the watcher told once
// instead of twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Quaternion::Inverse(parent_->rotation()) * q;
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
    MarkDirty();
}
// Multiplies the local scales up the chain, axis by axis, and ignores rotations between the
// levels. Under a rotated parent with unequal scales it is therefore only an approximation of the
// real scaling.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward;
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up;
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(Quaternion::LookRotation(f, Vector3::up));
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return Matrix4x4::Inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo the pose step by step instead of inverting the matrix: exact for rotation and
    // translation, and cheap (the vision cones convert every mesh point with it).
    Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
    Vector3 s = lossyScale();
    // With position (10, 0, 0), no rotation and scale 2, the point (14, 0, 0) gives 4 / 2 = 2 on
    // x. An axis scaled to zero has no inverse and returns 0 instead of dividing by it.
    return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Targets closer than about 1e-6 units give no usable direction, so the rotation is left
    // alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::Translate(const Vector3& t, Space relativeTo) {
    // TransformDirection rotates but does not scale, so a Self move covers the same world distance
    // whatever the object's scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(t) : t));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The world case uses the world rotation and lets SetRotation convert it back to local.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    assert(index >= 0 && index < childCount() && "child index out of range");
    // Where asserts are compiled out, a bad index returns null.
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index]->transform();
}

Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& child : children_) {
        if (child->name() != first) continue;
        if (slash == std::string_view::npos) return child->transform();
        // A failed path does not end the search: with two children named "A", "A/B" is also found
        // when only the second has a "B".
        if (Transform* t = child->transform()->Find(name.substr(slash + 1))) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

std::unique_ptr<GameObject> Transform::ReleaseChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // The pointer is moved out before the erase, which would otherwise destroy the object.
            // parent_ is left unchanged for the caller to update.
            std::unique_ptr<GameObject> owned = std::move(*it);
            children_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + gameObject()->name() +
                        "' cannot become a child of its own descendant");
        return;
    }
    Runtime& rt = Runtime::Current();
    // World values are read while parent_ is still the old parent; after the relink they would be
    // computed from the new one.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned =
        parent_ ? parent_->ReleaseChild(gameObject()) : rt.scenes().RemoveRoot(gameObject());
    if (!owned) return;
    // Also needs the old parent_. An object that becomes a root thus stays in the scene it was in.
    Scene* scene = parent_ ? parent_->gameObject()->scene() : owned->scene_;
    parent_ = newParent;
    if (newParent) {
        owned->scene_ = nullptr;
        newParent->children_.push_back(std::move(owned));
    } else {
        rt.scenes().AddRoot(scene ? *scene : rt.scenes().sceneForNewObjects(), std::move(owned));
    }

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Inverse(parent_->rotation()) * worldRot;
            // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5; a zero
            // parent axis gives 0.
            Vector3 ps = parent_->lossyScale();
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    worldDirty_ = false;  // force the walk to the children
    MarkDirty();

    std::vector<GameObject*> changed;
    // A new parent may change whether this object and those below it are active. The lifecycle is
    // told only once the links and the pose are final.
    gameObject()->RecomputeActiveInHierarchy(changed);
    if (!changed.empty()) rt.lifecycle().OnActivationChanged(changed);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots_;
    int current = GetSiblingIndex();
    if (current < 0) return;
    // `current` was found in the list, so the list is not empty and the clamp's upper bound is at
    // least 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> owned = std::move(list[current]);
    list.erase(list.begin() + current);
    // `index` is the final position, counted after the removal: moving A to 2 in A B C D leaves B
    // C D and then gives B C A D.
    list.insert(list.begin() + index, std::move(owned));
    // Order among siblings does not affect the pose, so the hook is called without MarkDirty and
    // neither stamp nor watcher is touched.
    OnTransformChanged();
}

void Transform::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Transform::DetachChildren() {
    // Each SetParent takes the child out of children_, which is what ends the loop; a range-for
    // over the shrinking vector would be invalid.
    while (!children_.empty())
        children_.back()->transform()->SetParent(nullptr, true);
}

}  // namespace engine
