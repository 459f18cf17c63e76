/*
 * Turns engine shapes into what Bullet needs: a collision shape centred on its own origin, the
 * frame that places it, and the mass distribution of a compound body. ShapeInertia gives one
 * shape's moments about its own axes. ComputeMassProperties weights those by volume, turns and
 * offsets them into a shared tensor, and reduces that to principal axes and moments. The functions
 * keep no state, so they can be called in any order.
 */
#include "engine/physics/BulletShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Inertia about the shape's own axes for mass `m`.
btVector3 ShapeInertia(const WorldShape& s, float m) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vector3& h = s.halfExtents;
            // The usual m/12 factor for full edge lengths becomes m/3 with half extents. Half
            // extents (1, 2, 3) and mass 3 give moments (13, 10, 5).
            return btVector3(m / 3.0f * (h.y * h.y + h.z * h.z), m / 3.0f * (h.x * h.x + h.z * h.z),
                             m / 3.0f * (h.x * h.x + h.y * h.y));
        }
        case ShapeKind::Sphere: {
            float i = 0.4f * m * s.radius * s.radius;
            return btVector3(i, i, i);
        }
        case ShapeKind::Capsule: {
            // Cylinder plus two hemispheres, each with its share of the mass by volume.
            const float r = s.radius, length = 2.0f * s.capsuleHalfLength;
            // Pi is left out of both volumes because only their ratio is used.
            const float cylinderVolume = length * r * r;
            const float capsVolume = 4.0f / 3.0f * r * r * r;
            const float total = cylinderVolume + capsVolume;
            // A capsule of zero radius has no volume; the check avoids 0/0 and leaves both masses,
            // and so the inertia, at zero.
            const float mc = total > 0 ? m * cylinderVolume / total : 0;
            const float mh = total > 0 ? m * capsVolume / total : 0;  // both caps
            const float axial = mc * r * r / 2.0f + mh * 0.4f * r * r;
            // The last two terms come from moving each hemisphere out to its end of the cylinder:
            // its centre of mass lies length/2 + 3r/8 from the middle.
            const float side = mc * (length * length / 12.0f + r * r / 4.0f) +
                               mh * (0.4f * r * r + length * length / 4.0f + 3.0f * length * r / 8.0f);
            btVector3 inertia(side, side, side);
            inertia[s.capsuleAxis] = axial;
            return inertia;
        }
    }
    return btVector3(0, 0, 0);
}

}  // namespace

std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // With Bullet's default margin of 0.04, a smallest half extent of 0.05 lowers the
            // margin to 0.01, while one of 0.2 or more keeps the default.
            box->setMargin(std::min(box->getMargin(), 0.2f * smallest));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, so the caps are not
            // counted. The plain btCapsuleShape below runs along Y.
            const float height = 2.0f * s.capsuleHalfLength;
            if (s.capsuleAxis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, height);
            if (s.capsuleAxis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, height);
            return std::make_unique<btCapsuleShape>(s.radius, height);
        }
    }
    return nullptr;
}

btTransform ShapeFrame(const WorldShape& s) {
    return PoseToBt(s.center, s.rotation);
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
    // Fields the kind does not use are compared too, so two spheres with different halfExtents
    // count as different.
    return a.kind == b.kind && a.halfExtents.Equals(b.halfExtents) && a.radius == b.radius &&
           a.capsuleHalfLength == b.capsuleHalfLength && a.capsuleAxis == b.capsuleAxis;
}

bool SameGeometry(const WorldShape& a, const WorldShape& b) {
    return SameDimensions(a, b) && a.center.Equals(b.center) && a.rotation.Equals(b.rotation);
}

MassProperties ComputeMassProperties(const std::vector<const WorldShape*>& shapes, float mass) {
    MassProperties result;
    result.principalFrame.setIdentity();
    result.inertia = btVector3(1, 1, 1);
    if (shapes.empty()) return result;

    std::vector<float> weights;
    float totalVolume = 0;
    for (const WorldShape* s : shapes) {
        weights.push_back(ShapeVolume(*s));
        totalVolume += weights.back();
    }
    // Weights sum to 1. Volumes 1 and 3 become 0.25 and 0.75; when no shape has volume, each gets
    // an equal share instead of a division by zero.
    for (float& w : weights)
        w = totalVolume > 0 ? w / totalVolume : 1.0f / static_cast<float>(shapes.size());

    btVector3 center(0, 0, 0);
    for (size_t i = 0; i < shapes.size(); ++i)
        center += ToBt(shapes[i]->center) * weights[i];

    // Inertia tensor about the centre: each shape's own tensor turned into the body's axes, plus
    // the parallel-axis term of its offset.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const float m = mass * weights[i];
        const btVector3 own = ShapeInertia(*shapes[i], m);
        const btMatrix3x3 rotation(ToBt(shapes[i]->rotation));
        const btMatrix3x3 local(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
        // R * I * R^T expresses a tensor known in the shape's axes in the body's axes, so that
        // tensors of differently turned shapes can be added.
        btMatrix3x3 turned = rotation * local * rotation.transpose();
        // Offsets are taken from the common centre, which must therefore be final before this
        // loop. Masses 2 and 6 at x = 0 and x = 4 have their centre at x = 3 and add 2 * 9 + 6 * 1
        // = 24 about Y and Z, nothing about X.
        const btVector3 d = ToBt(shapes[i]->center) - center;
        const float d2 = d.length2();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                turned[r][c] += m * ((r == c ? d2 : 0.0f) - d[r] * d[c]);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                tensor[r][c] += turned[r][c];
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    // Jacobi iteration, at most 20 steps, works in place: afterwards the tensor's diagonal holds
    // the principal moments and `axes` the rotation from principal axes to the shapes' frame.
    tensor.diagonalize(axes, 1e-5f, 20);
    result.principalFrame = btTransform(axes, center);
    // Tiny moments (a degenerate shape) would make the body spin without limit.
    const float floor = 1e-6f * std::max(mass, 1e-6f);
    result.inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                               std::max(tensor[2][2], floor));
    return result;
}

}  // namespace engine
