#pragma once
// FieldOfView: a guard's sight. It sits on its own object inside the guard, so hiding that object
// stops both of its jobs:
//   - every 0.2 s it calls `actionFindTarget` (the guard's catch attempt), which asks
//     FindVisibleTargets() whether a target is in sight;
//   - after every frame's updates (LateUpdate) it rebuilds the flat fan mesh that shows the cone on
//     the floor, clipped where rays meet obstacles, with extra rays that find obstacle edges.
// All geometry is measured from this object's position, forward vector and yaw. Angles are degrees;
// a global angle a is the horizontal direction (sin a, 0, cos a): 0 is world +Z, and angles grow
// clockwise seen from above.
//
// The component owns `viewMesh` (shared with `viewMeshFilter`, which shows it); the mesh outlives
// the component for as long as the filter keeps it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {
class Collider;
}

namespace game {

// The result of one drawing ray.
struct ViewCastInfo {
    bool hit = false;
    engine::Vector3 point;  // world space: where the ray stopped
    float dst = 0;          // distance travelled
    float angle = 0;        // the ray's global angle, degrees
};

// Where an obstacle's edge lies between two drawing rays, in world space: the last point found on
// the near ray's side of the edge and the first point found on the far side. A point the search
// never reached stays (0, 0, 0).
struct EdgeInfo {
    engine::Vector3 pointA;
    engine::Vector3 pointB;
};

class FieldOfView : public engine::Component {
public:
    float viewRadius = 0;            // sight distance, world units
    float viewAngle = 0;             // full opening angle of the cone, degrees
    engine::LayerMask targetMask;    // layers that hold targets (the cat)
    engine::LayerMask obstacleMask;  // layers that block sight
    float meshResolution = 0;        // drawing rays per degree
    int edgeResolveIterations = 0;   // bisection steps that locate an obstacle edge
    float edgeDstThreshold = 0;      // distance jump between neighbouring rays that counts as an edge
    engine::Ref<engine::MeshFilter> viewMeshFilter;
    // Made in Start and named "View Mesh"; rebuilt from scratch after every frame.
    std::shared_ptr<engine::Mesh> viewMesh;
    // Set by the guard; called by the periodic search.
    std::function<void()> actionFindTarget;

    void Start() override;
    void LateUpdate() override;

    // Whether a collider on `targetMask` is within `viewRadius`, strictly within half of
    // `viewAngle` measured in the horizontal plane, with no obstacle on the straight line to it.
    bool FindVisibleTargets();
    // The same test, under the name the guard's catch rules use.
    bool AvailableToCatch();
    // For ever: waits `delay` seconds of game time, then calls `actionFindTarget` if it is set.
    engine::Coroutine FindTargetsWithDelay(float delay);
    // Rebuilds `viewMesh`: vertices in this object's local space, the apex at (0, 0, 0), a fan of
    // triangles. Does nothing before Start has made the mesh.
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    // The horizontal direction of an angle; a local angle is turned by this object's yaw first.
    engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal);

private:
    // The drawing work with the origin read once per rebuild rather than once per ray.
    ViewCastInfo ViewCastFrom(const engine::Vector3& origin, float globalAngle) const;
    EdgeInfo FindEdgeFrom(const engine::Vector3& origin, const ViewCastInfo& minViewCast,
                          const ViewCastInfo& maxViewCast) const;
    void AddEdgePoint(const engine::Vector3& point);

    // Buffers kept across frames so that a rebuild or a search allocates nothing once warm (the
    // vertex list takes turns with the mesh's own, see DrawFieldOfView).
    std::vector<engine::Vector3> vertices_;
    engine::Matrix4x4 worldToLocal_;  // during a rebuild: world space to this object's
    const engine::Mesh* reservedMesh_ = nullptr;
    size_t reservedPoints_ = 0;
    std::vector<int> triangles_;
    std::vector<engine::Collider*> targets_;
    // The mesh as the last rebuild left it, whose triangles the next rebuild may keep.
    const engine::Mesh* fanMesh_ = nullptr;
    uint64_t fanVersion_ = 0;
    size_t fanVertexCount_ = 0;
};

}  // namespace game
