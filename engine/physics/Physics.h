#pragma once
// Physics: the world's queries and settings, for the current Runtime.
//
// Queries see every collider where its transform is now, also between physics steps, and answer
// exactly (analytic tests on the boxes, spheres and capsules, not Bullet's approximations), so hit
// distances compare to 1e-4. Directions need not be normalized; distances are measured along the
// normalized direction. A ray starting inside a collider does not hit that collider. Touching
// counts as overlapping. Colliders destroyed, disabled or deactivated this frame are not found.
//
// Returned Collider pointers are valid while the collider lives (until the end of the frame in
// which it is destroyed); keep a Ref beyond the current call.

#include <span>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Whether the ray hits anything on `layerMask` within `maxDistance`.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same, filling `hitInfo` with the nearest hit (left as it was when nothing is hit).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders touching or inside the sphere, in the order they entered the world.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // RaycastAll and OverlapSphere without allocating: as many answers as fit are written to the
    // caller's buffer (the nearest hits, nearest first; the colliders that entered the world first)
    // and the count written is returned. The world keeps its own working lists, so once it has
    // answered a query that large these allocate nothing (the vision cones use them every frame).
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (starts from assets/settings/Physics.json). Collisions and
    // trigger events between the two layers stop (or resume) from the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries report triggers when they say QueryTriggerInteraction::UseGlobal.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Brings the world's shapes up to date with the transforms now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
