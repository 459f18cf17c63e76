#include "game/vision/FieldOfView.h"

#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kSearchInterval = 0.2f;

// Edge points the search never reached are left at the origin; such points are not drawn.
bool IsUnsetEdgePoint(const Vector3& point) {
    return point == Vector3::zero;  // the engine's approximate equality
}

// The horizontal unit direction of a global angle.
Vector3 DirectionOfGlobalAngle(float angleInDegrees) {
    float sin, cos;
    Mathf::SinCos(angleInDegrees * Mathf::Deg2Rad, sin, cos);
    return {sin, 0, cos};
}

}  // namespace

void FieldOfView::Start() {
    viewMesh = std::make_shared<engine::Mesh>("View Mesh");
    if (viewMeshFilter) {
        viewMeshFilter->SetMesh(viewMesh);
    } else {
        engine::Debug::LogWarning("FieldOfView on '" + name() +
                                  "': viewMeshFilter is not set, so the cone is not shown");
    }
    StartCoroutine(FindTargetsWithDelay(kSearchInterval));
}

void FieldOfView::LateUpdate() {
    DrawFieldOfView();
}

engine::Coroutine FieldOfView::FindTargetsWithDelay(float delay) {
    while (true) {
        co_await engine::WaitForSeconds{delay};
        if (actionFindTarget) actionFindTarget();
    }
}

bool FieldOfView::FindVisibleTargets() {
    const engine::Transform* self = transform();
    const Vector3 origin = self->position();
    const Vector3 forward = self->forward();
    const Vector2 forwardFlat(forward.x, forward.z);
    // Into a buffer kept across searches (grown, and the search asked again, when it fills up), so a
    // search allocates nothing in a steady level.
    if (targets_.empty()) targets_.resize(8);
    int found;
    while ((found = engine::Physics::OverlapSphereNonAlloc(origin, viewRadius, targets_, targetMask)) ==
           static_cast<int>(targets_.size()))
        targets_.resize(targets_.size() * 2);
    for (int i = 0; i < found; ++i) {
        engine::Collider* target = targets_[static_cast<size_t>(i)];
        const Vector3 toTarget = target->transform()->position() - origin;
        const Vector3 dirToTarget = toTarget.normalized();
        // Only the horizontal bearing counts: a cat on a ledge above the guard is still "ahead".
        if (Vector2::Angle(forwardFlat, Vector2(dirToTarget.x, dirToTarget.z)) < viewAngle / 2) {
            // The sight line itself is the full 3D segment to the target.
            const float dstToTarget = toTarget.magnitude();
            if (!engine::Physics::Raycast(origin, dirToTarget, dstToTarget, obstacleMask)) return true;
        }
    }
    return false;
}

bool FieldOfView::AvailableToCatch() {
    return FindVisibleTargets();
}

void FieldOfView::DrawFieldOfView() {
    if (!viewMesh) return;
    const engine::Transform* self = transform();
    const Vector3 origin = self->position();
    const float yaw = self->eulerAngles().y;
    const int stepCount = Mathf::RoundToInt(viewAngle * meshResolution);
    // With no steps the single ray sits at the cone's left edge (dividing by zero would aim it
    // at NaN).
    const float stepAngleSize = stepCount > 0 ? viewAngle / static_cast<float>(stepCount) : 0.0f;

    // At most one point per ray and two per gap between neighbouring rays: room for that many is
    // made once, so the rebuild allocates nothing however the edges come and go. The vertex list
    // and the mesh's trade places at every rebuild (Mesh::SwapVertices), so both get the room.
    const size_t mostPoints = stepCount >= 0 ? 3 * static_cast<size_t>(stepCount) + 1 : 0;
    if (viewMesh.get() != reservedMesh_ || mostPoints > reservedPoints_) {
        vertices_.reserve(mostPoints + 1);
        triangles_.reserve(3 * mostPoints);
        viewMesh->Reserve(mostPoints + 1, 3 * mostPoints);
        reservedMesh_ = viewMesh.get();
        reservedPoints_ = mostPoints;
    }

    // The points go straight into the vertex list, in this object's local space (one inverse per
    // rebuild instead of one transform walk per point), after the apex.
    worldToLocal_ = self->worldToLocalMatrix();
    vertices_.clear();
    vertices_.push_back(Vector3::zero);
    ViewCastInfo oldViewCast;
    for (int i = 0; i <= stepCount; ++i) {
        const float angle = yaw - viewAngle / 2 + stepAngleSize * static_cast<float>(i);
        const ViewCastInfo newViewCast = ViewCastFrom(origin, angle);
        if (i > 0) {
            const bool edgeDstThresholdExceeded =
                Mathf::Abs(oldViewCast.dst - newViewCast.dst) > edgeDstThreshold;
            if (oldViewCast.hit != newViewCast.hit ||
                (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
                const EdgeInfo edge = FindEdgeFrom(origin, oldViewCast, newViewCast);
                AddEdgePoint(edge.pointA);
                AddEdgePoint(edge.pointB);
            }
        }
        vertices_.push_back(worldToLocal_.MultiplyPoint3x4(newViewCast.point));
        oldViewCast = newViewCast;
    }

    const size_t vertexCount = vertices_.size();

    // The triangles are a fan from the origin through the points in order: they change only with
    // the number of points (edges found or lost), so most frames keep the last frame's, unless
    // something else changed the mesh since.
    if (viewMesh.get() != fanMesh_ || viewMesh->version() != fanVersion_ || vertexCount != fanVertexCount_) {
        const int pointCount = static_cast<int>(vertexCount) - 1;
        triangles_.clear();
        for (int k = 0; k + 1 < pointCount; ++k) {
            triangles_.push_back(0);
            triangles_.push_back(k + 1);
            triangles_.push_back(k + 2);
        }
        viewMesh->Clear();
        viewMesh->SwapVertices(vertices_);
        viewMesh->SetTriangles(triangles_);
    } else {
        viewMesh->SwapVertices(vertices_);
    }
    viewMesh->RecalculateNormals();
    fanMesh_ = viewMesh.get();
    fanVersion_ = viewMesh->version();
    fanVertexCount_ = vertexCount;
}

void FieldOfView::AddEdgePoint(const Vector3& point) {
    if (!IsUnsetEdgePoint(point)) vertices_.push_back(worldToLocal_.MultiplyPoint3x4(point));
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    return ViewCastFrom(transform()->position(), globalAngle);
}

ViewCastInfo FieldOfView::ViewCastFrom(const Vector3& origin, float globalAngle) const {
    const Vector3 dir = DirectionOfGlobalAngle(globalAngle);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, viewRadius, obstacleMask))
        return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    return FindEdgeFrom(transform()->position(), minViewCast, maxViewCast);
}

EdgeInfo FieldOfView::FindEdgeFrom(const Vector3& origin, const ViewCastInfo& minViewCast,
                                   const ViewCastInfo& maxViewCast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    Vector3 minPoint = Vector3::zero;
    Vector3 maxPoint = Vector3::zero;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        const ViewCastInfo newViewCast = ViewCastFrom(origin, angle);
        // Always measured against the near ray the search started from, not the latest one.
        const bool edgeDstThresholdExceeded =
            Mathf::Abs(minViewCast.dst - newViewCast.dst) > edgeDstThreshold;
        if (newViewCast.hit == minViewCast.hit && !edgeDstThresholdExceeded) {
            minAngle = angle;
            minPoint = newViewCast.point;
        } else {
            maxAngle = angle;
            maxPoint = newViewCast.point;
        }
    }
    return {minPoint, maxPoint};
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) {
    if (!angleIsGlobal) angleInDegrees += transform()->eulerAngles().y;
    return DirectionOfGlobalAngle(angleInDegrees);
}

ENGINE_REGISTER_COMPONENT(FieldOfView) {
    r.Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("targetMask", &FieldOfView::targetMask)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("meshResolution", &FieldOfView::meshResolution)
        .Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .Field("viewMeshFilter", &FieldOfView::viewMeshFilter);
}

}  // namespace game
