// The built-in shapes of Mesh::CreatePrimitive. Every triangle is emitted through one helper that
// orders its corners so that the front face looks away from the shape's inside, which keeps the
// engine's winding rule (clockwise seen from the front) in one place.

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int Add(const Vector3& position, const Vector3& normal, const Vector2& texcoord) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<int>(vertices.size()) - 1;
    }
    // A triangle whose front face points along `outward` (RecalculateNormals' face normal is
    // Cross(b - a, c - a), so the corners are swapped when that points inward).
    void Triangle(int a, int b, int c, const Vector3& outward) {
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Two triangles over a quad a-b-c-d (in order around it).
    void Quad(int a, int b, int c, int d, const Vector3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uv));
        return mesh;
    }
};

constexpr int kSegments = 16;  // around the Y axis: round enough at the size characters appear
constexpr int kRings = 8;      // pole to pole on a sphere

// A ring of vertices at height y and radius r, with a normal built from the ring direction and
// `normalY` (for the round parts) and uv v.
void Ring(Builder& b, float y, float r, float normalY, float v, bool flatSide) {
    for (int j = 0; j <= kSegments; ++j) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
        const Vector3 dir{std::cos(a), 0, std::sin(a)};
        const Vector3 normal =
            flatSide ? dir
                     : (dir * std::sqrt(std::max(0.0f, 1.0f - normalY * normalY)) + Vector3{0, normalY, 0});
        b.Add({dir.x * r, y, dir.z * r}, normal.normalized(), {static_cast<float>(j) / kSegments, v});
    }
}

// Joins two rings made by Ring (the second right after the first).
void JoinRings(Builder& b, int first, int second, float centreY) {
    for (int j = 0; j < kSegments; ++j) {
        const int a = first + j, c = second + j;
        const Vector3 mid = (b.vertices[a] + b.vertices[c + 1]) * 0.5f;
        b.Quad(a, a + 1, c + 1, c, mid - Vector3{0, centreY, 0});
    }
}

// A flat disc at height y facing `up` (+1) or down (-1).
void Cap(Builder& b, float y, float r, float up) {
    const Vector3 normal{0, up, 0};
    const int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    const int first = static_cast<int>(b.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
        b.Add({std::cos(a) * r, y, std::sin(a) * r}, normal,
              {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int j = 0; j < kSegments; ++j)
        b.Triangle(centre, first + j, first + j + 1, normal);
}

// Rings of a sphere of radius r from latitude `fromRing` to `toRing` (0 = top pole, kRings =
// bottom), centred at height centreY; returns the index of the first ring.
int SphereBand(Builder& b, float r, float centreY, int fromRing, int toRing, float vFrom, float vTo) {
    const int first = static_cast<int>(b.vertices.size());
    for (int i = fromRing; i <= toRing; ++i) {
        const float theta = Mathf::PI * static_cast<float>(i) / kRings;
        const float t = toRing == fromRing ? 0 : static_cast<float>(i - fromRing) / (toRing - fromRing);
        Ring(b, centreY + std::cos(theta) * r, std::sin(theta) * r, std::cos(theta),
             vFrom + (vTo - vFrom) * t, false);
    }
    for (int i = 0; i < toRing - fromRing; ++i)
        JoinRings(b, first + i * (kSegments + 1), first + (i + 1) * (kSegments + 1), centreY);
    return first;
}

std::shared_ptr<Mesh> Cube() {
    Builder b;
    // Four vertices per face so that each face keeps its own flat normal.
    struct Face {
        Vector3 normal, right, up;
    };
    const Face faces[] = {
        {Vector3::forward, Vector3::left, Vector3::up},  {Vector3::back, Vector3::right, Vector3::up},
        {Vector3::right, Vector3::forward, Vector3::up}, {Vector3::left, Vector3::back, Vector3::up},
        {Vector3::up, Vector3::right, Vector3::forward}, {Vector3::down, Vector3::right, Vector3::back},
    };
    for (const Face& f : faces) {
        const Vector3 centre = f.normal * 0.5f;
        const int v0 = b.Add(centre - f.right * 0.5f - f.up * 0.5f, f.normal, {0, 0});
        const int v1 = b.Add(centre + f.right * 0.5f - f.up * 0.5f, f.normal, {1, 0});
        const int v2 = b.Add(centre + f.right * 0.5f + f.up * 0.5f, f.normal, {1, 1});
        const int v3 = b.Add(centre - f.right * 0.5f + f.up * 0.5f, f.normal, {0, 1});
        b.Quad(v0, v1, v2, v3, f.normal);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    const Vector3 n = Vector3::back;
    const int v0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int v1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const int v2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const int v3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(v0, v1, v2, v3, n);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            b.Add({-5.0f + x, 0, -5.0f + z}, Vector3::up,
                  {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            const int a = z * (kCells + 1) + x;
            b.Quad(a, a + 1, a + kCells + 2, a + kCells + 1, Vector3::up);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    SphereBand(b, 0.5f, 0, 0, kRings, 1, 0);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    // Top half-sphere centred at y = 0.5, a straight side, bottom half-sphere at y = -0.5.
    const int top = SphereBand(b, 0.5f, 0.5f, 0, kRings / 2, 1, 0.75f);
    const int topEquator = top + (kRings / 2) * (kSegments + 1);
    const int bottom = SphereBand(b, 0.5f, -0.5f, kRings / 2, kRings, 0.25f, 0);
    JoinRings(b, topEquator, bottom, 0);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    const int top = static_cast<int>(b.vertices.size());
    Ring(b, 1, 0.5f, 0, 1, true);
    const int bottom = static_cast<int>(b.vertices.size());
    Ring(b, -1, 0.5f, 0, 0, true);
    JoinRings(b, top, bottom, 0);
    Cap(b, 1, 0.5f, 1);
    Cap(b, -1, 0.5f, -1);
    return b.Finish("Cylinder");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Quad:
            return Quad();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            return Plane();
    }
    return Cube();
}

}  // namespace engine
