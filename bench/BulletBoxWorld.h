#pragma once
// Bullet's own collision world over a workload's boxes (one btBoxShape object each), for the
// benchmarks that compare its ray test with ours. `margin` < 0 keeps Bullet's default box margin.

#include <memory>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "QueryWorkload.h"

namespace benchworkload {

class BulletBoxWorld {
public:
    explicit BulletBoxWorld(const Workload& workload, float margin = -1)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        for (const Box& box : workload.boxes) {
            const engine::Vector3& h = box.halfExtents;
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
            if (margin >= 0) shapes_.back()->setMargin(margin);
            objects_.push_back(std::make_unique<btCollisionObject>());
            objects_.back()->setCollisionShape(shapes_.back().get());
            objects_.back()->setWorldTransform(btTransform(
                btQuaternion::getIdentity(), btVector3(box.center.x, box.center.y, box.center.z)));
            world_.addCollisionObject(objects_.back().get());
        }
    }
    ~BulletBoxWorld() {
        for (auto& object : objects_)
            world_.removeCollisionObject(object.get());
    }

    // The distance to the nearest hit within `length`, or -1.
    float Cast(const Ray& ray, float length, bool gjk = false) {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * length;
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        if (gjk) result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world_.rayTest(from, to, result);
        return result.hasHit() ? result.m_closestHitFraction * length : -1.0f;
    }
    // One collision pass, as a step would make. Its refresh of the boxes' bounds changes what the
    // ray test answers: it is how Bullet's answers change after the first step.
    void Collide() { world_.performDiscreteCollisionDetection(); }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace benchworkload
