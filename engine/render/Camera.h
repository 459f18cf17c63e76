#pragma once
// Camera: a point of view the renderer draws from. The main camera (Camera::main) is the first
// enabled camera, on an active object, tagged "MainCamera"; the renderer draws every enabled
// camera by increasing `depth`.
//
// Conventions (the engine's left-handed world): the camera looks along its transform's forward
// (+Z), +X is screen right, +Y screen up. Screen points are pixels with the origin at the bottom-
// left corner of the camera's target (the screen, or targetTexture when set); their z is the
// distance in world units in front of the camera (along its forward). Viewport points are the
// same with x and y in 0..1. fieldOfView is the vertical angle in degrees; orthographicSize is
// half the view's height in world units. The transform's scale does not affect the view.

#include <memory>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
ENGINE_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth; a higher one draws over a lower one.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192157f, 0.301961f, 0.474510f, 0.0f};
    LayerMask cullingMask = ~0;
    // Draw into this texture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    // The main camera of the current Runtime, or null. Valid for the current call.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Size of the target in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // The ray from the camera through a screen point: it starts on the near plane; a perspective
    // ray points away from the camera's position, an orthographic one along its forward.
    Ray ScreenPointToRay(const Vector3& position) const;

    // World to camera space, which looks down -Z as OpenGL expects (the renderer's view matrix).
    Matrix4x4 worldToCameraMatrix() const;
    // OpenGL-style projection (clip z from -1 at the near plane to +1 at the far plane).
    Matrix4x4 projectionMatrix() const;

    // Draws this camera once now, into targetTexture (or the screen). Headless: clears the target
    // texture to backgroundColor (Skybox and SolidColor) and draws nothing else.
    void Render();
    int renderCount() const { return renderCount_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-local point (x right, y up, z forward) of a viewport point at distance z.
    Vector3 ViewportToLocal(const Vector3& viewport) const;
    int renderCount_ = 0;
};

}  // namespace engine
