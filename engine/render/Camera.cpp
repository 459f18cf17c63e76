/*
 * Keeps the enabled cameras listed in the current Runtime's RenderState and converts points
 * between world, viewport and screen space. OnEnable appends to that list and OnDisable removes
 * from it, and both main and allCameras walk it in that order. Screen conversions go through
 * viewport space, so the projection maths sits in WorldToViewportPoint and its inverse,
 * ViewportToLocal; a change to one needs the matching change in the other and in projectionMatrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderState.h"

namespace engine {

namespace {
RenderState& State() {
    return Runtime::Current().Get<RenderState>();
}
}  // namespace

Camera* Camera::main() {
    for (const Ref<Camera>& ref : State().cameras) {
        Camera* camera = ref.Get();
        // The list may hold references whose camera is gone, so null is tested before the state
        // and the tag.
        if (camera && camera->isActiveAndEnabled() && camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& ref : State().cameras)
        if (Camera* camera = ref.Get(); camera && camera->isActiveAndEnabled()) out.push_back(camera);
    return out;
}

void Camera::OnEnable() {
    State().cameras.emplace_back(this);
}

void Camera::OnDisable() {
    auto& cameras = State().cameras;
    // Also sweeps out references to cameras that no longer exist, not just this one.
    std::erase_if(cameras, [this](const Ref<Camera>& ref) { return ref.Get() == this || !ref; });
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    // A target of height 0 is treated as 1 pixel high, which avoids a division by zero.
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

// Moves the point into camera space, scales it to -1..1 across the view, then maps that to 0..1.
// With orthographicSize 5 and a square target, a local point (2.5, 0, 10) gives ndcX 0.5 and the
// viewport point (0.75, 0.5, 10).
Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (position - t->position());
    float halfHeight = orthographicSize;
    float scale = 1.0f;
    if (!orthographic) {
        // Points on the camera's plane have no projection; keep them finite.
        const float z = std::abs(local.z) < 1e-7f ? std::copysign(1e-7f, local.z) : local.z;
        halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        // The perspective divide. Behind the camera z is negative, so x and y come out mirrored;
        // the returned z keeps its sign, and callers can tell such points by it.
        scale = 1.0f / z;
    }
    const float ndcX = local.x * scale / (halfHeight * aspect());
    const float ndcY = local.y * scale / halfHeight;
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

// Undoes the projection: (0.75, 0.5, 10) in the orthographic example gives back (2.5, 0, 10). In
// perspective the half height grows with distance, about 5.77 at z = 10 for a field of view of 60
// degrees.
Vector3 Camera::ViewportToLocal(const Vector3& viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    float halfHeight = orthographicSize;
    if (!orthographic) halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * viewport.z;
    return {ndcX * halfHeight * aspect(), ndcY * halfHeight, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ViewportToLocal(position);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    return {position.x / static_cast<float>(pixelWidth()), position.y / static_cast<float>(pixelHeight()),
            position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    return {position.x * static_cast<float>(pixelWidth()), position.y * static_cast<float>(pixelHeight()),
            position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    // The z of the given point is ignored; nearClipPlane takes its place as the distance.
    const Vector3 onNear = ScreenToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The inverse brings the point into camera space, then the scale flips z: a point 5 units
    // ahead ends at z = -5. Unit scale in the TRS keeps the object's own scale out.
    return Matrix4x4::Scale({1, 1, -1}) *
           Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    // The half width is orthographicSize times the aspect: size 5 at aspect 2 spans -10..10 across
    // and -5..5 up.
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

void Camera::Render() {
    // Counted before the branch, so calls with and without a handler both add one.
    ++renderCount_;
    RenderState& state = State();
    if (state.renderHandler) {
        state.renderHandler(*this);
        return;
    }
    // Reached only without a renderHandler. Depth and Nothing leave the texture's contents as they
    // were.
    if (targetTexture &&
        (clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor))
        targetTexture->Fill(backgroundColor);
}

ENGINE_REGISTER_COMPONENT(Camera) {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture);
}

}  // namespace engine
