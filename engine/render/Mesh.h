#pragma once
// Mesh: shared geometry data (vertices, triangles, normals, uv), not a component. A MeshFilter
// shows one; several filters may share the same Mesh, and changing it changes them all. Meshes are
// held by std::shared_ptr and live as long as their last holder. Mesh assets load by name from
// assets/meshes/<name>.json: {"primitive": "Cube"} or {"vertices": [[x, y, z], ...],
// "triangles": [0, 1, 2, ...], "uv": [[u, v], ...], "normals": [...]} (normals are computed when
// left out).
//
// Triangles are index triples; the front face is the one whose vertices run clockwise as seen
// from it (the engine's left-handed convention), and RecalculateNormals points normals out of it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct AssetContext;

// The built-in shapes, with the usual sizes: a unit cube; a sphere of diameter 1; a capsule and a
// cylinder of diameter 1 and height 2 standing on the Y axis; a 10 × 10 plane in XZ facing up; a
// unit quad in XY facing -Z. All are centred on the origin.
enum class PrimitiveType { Cube, Quad, Sphere, Capsule, Cylinder, Plane };
ENGINE_ENUM(PrimitiveType, Cube, Quad, Sphere, Capsule, Cylinder, Plane)

class Mesh {
public:
    static constexpr std::string_view kAssetFolder = "meshes";
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& json, const AssetContext& context,
                                          std::string& error);
    // A new mesh of a built-in shape (see PrimitiveType), with normals and uvs.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;

    // Removes every vertex, triangle, normal and uv (their storage is kept).
    void Clear();
    // Makes room for that many vertices (with their normals and uvs) and triangle indices, so that
    // lists up to those sizes are set without allocating.
    void Reserve(size_t vertexCapacity, size_t indexCapacity);
    // Replaces the vertices and recomputes the bounds. Refused (with a logged error, the mesh left
    // as it was) when the triangles refer to vertices the new list does not have; normals and uvs
    // whose count no longer matches are dropped. The span form copies into the mesh's own storage,
    // which allocates nothing once it has held that many (a mesh rebuilt every frame stays put).
    bool SetVertices(std::span<const Vector3> vertices);
    bool SetVertices(std::vector<Vector3>&& vertices);
    // The same, trading lists: the mesh keeps `vertices` and hands its previous list back in it.
    // A mesh rebuilt every frame from one caller's list then moves no vertex and allocates nothing
    // (the two lists take turns, each keeping its storage).
    bool SwapVertices(std::vector<Vector3>& vertices);
    // Replaces the triangles (index triples) and recomputes the bounds. Refused with a logged error
    // when the count is not a multiple of 3 or an index is outside the vertex list. Forms as above.
    bool SetTriangles(std::span<const int> triangles, int submesh = 0);
    bool SetTriangles(std::vector<int>&& triangles, int submesh = 0);
    // One normal per vertex; refused with a logged error when the count differs from the vertices'.
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUVs(std::vector<Vector2> uv);
    // Each vertex's normal: the normalized sum of the face normals of the triangles that use it,
    // weighted by their area. Vertices of no triangle get the zero vector. From then on the
    // normals follow the faces: they are worked out when next read (normals(), a renderer's
    // upload), after any later change of the vertices or triangles too, until SetNormals or Clear.
    // A mesh rebuilt every frame that nobody draws (a headless run) never works them out; one that
    // is drawn works them out once per upload. Reuses the normals' storage.
    void RecalculateNormals();
    void RecalculateBounds();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // See RecalculateNormals. The reference lives as long as the mesh, until its next change.
    const std::vector<Vector3>& normals() const;
    const std::vector<Vector2>& uv() const { return uv_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const Bounds& bounds() const { return bounds_; }
    // Grows with every change, so a renderer knows when to upload the mesh again.
    uint64_t version() const { return version_; }

private:
    void Changed() { ++version_; }
    bool CheckVertices(size_t count) const;
    bool CheckTriangles(std::span<const int> triangles, int submesh) const;
    void VerticesReplaced();
    void TrianglesReplaced();
    void ComputeNormals() const;

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    mutable std::vector<Vector3> normals_;  // worked out on reading while `normalsStale_`
    std::vector<Vector2> uv_;
    Bounds bounds_;
    uint64_t version_ = 0;
    int64_t highestIndex_ = -1;        // the largest vertex index the triangles use, -1 when none
    bool normalsFollowFaces_ = false;  // since RecalculateNormals
    mutable bool normalsStale_ = false;
};

}  // namespace engine
