/*
 * Replaces a mesh's lists as wholes and keeps what is derived from them in step. A setter checks
 * the new list first and changes nothing if it fails; then it takes the list, refreshes the bounds
 * or flags that depend on it and raises the version. Vertices come before triangles, normals and
 * uvs, since those are checked against the vertex list. Computed normals are only marked stale
 * here and worked out when read. Loading from JSON makes its own checks, then builds the mesh
 * through the same setters.
 */
#include "engine/render/Mesh.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonReading.h"

namespace engine {

namespace {

void Refuse(const Mesh& mesh, std::string_view operation, const std::string& why) {
    Debug::LogError("Mesh '" + mesh.name + "': " + std::string(operation) + " refused: " + why);
}

// -1 for an empty list, which lets CheckVertices accept any vertex count, even 0.
int HighestIndex(const std::vector<int>& triangles) {
    int highest = -1;
    for (int i : triangles)
        highest = std::max(highest, i);
    return highest;
}

}  // namespace

// Also ends the following of faces, so a mesh rebuilt after Clear needs RecalculateNormals again
// to get computed normals. Resetting highestIndex_ is what lets a shorter vertex list in
// afterwards.
void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    highestIndex_ = -1;
    normals_.clear();
    normalsFollowFaces_ = normalsStale_ = false;
    uv_.clear();
    bounds_ = Bounds();
    Changed();
}

// Contents stay the same, so the version does not move.
void Mesh::Reserve(size_t vertexCapacity, size_t indexCapacity) {
    vertices_.reserve(vertexCapacity);
    normals_.reserve(vertexCapacity);
    uv_.reserve(vertexCapacity);
    triangles_.reserve(indexCapacity);
}

// Compares against the stored highest index instead of scanning the triangles: if they use vertex
// 3, at least 4 vertices are needed. The count is cast to signed because -1 compared as unsigned
// would be huge and refuse every list.
bool Mesh::CheckVertices(size_t count) const {
    if (highestIndex_ < static_cast<int64_t>(count)) return true;
    Refuse(*this, "SetVertices",
           "the triangles use vertex " + std::to_string(highestIndex_) + " but only " +
               std::to_string(count) + " vertices were given (Clear the mesh first)");
    return false;
}

// Runs after vertices_ has changed. Normals that follow the faces are kept as stale storage to be
// refilled; normals that were set by hand survive only a list of equal length, so 4 of them are
// dropped when 6 vertices arrive.
void Mesh::VerticesReplaced() {
    if (normalsFollowFaces_)
        normalsStale_ = true;
    else if (normals_.size() != vertices_.size())
        normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    RecalculateBounds();
    Changed();
}

bool Mesh::SetVertices(std::span<const Vector3> vertices) {
    if (!CheckVertices(vertices.size())) return false;
    vertices_.assign(vertices.begin(), vertices.end());
    VerticesReplaced();
    return true;
}

// Nothing is moved until the check has passed, so a refused caller still has its list.
bool Mesh::SetVertices(std::vector<Vector3>&& vertices) {
    if (!CheckVertices(vertices.size())) return false;
    vertices_ = std::move(vertices);
    VerticesReplaced();
    return true;
}

// After success the caller's list holds the mesh's previous vertices, to be overwritten before the
// next swap; after a refusal it is untouched.
bool Mesh::SwapVertices(std::vector<Vector3>& vertices) {
    if (!CheckVertices(vertices.size())) return false;
    vertices_.swap(vertices);
    VerticesReplaced();
    return true;
}

// An empty list passes, which is how triangles are removed while the vertices stay.
bool Mesh::CheckTriangles(std::span<const int> triangles, int submesh) const {
    if (submesh != 0) {
        Refuse(*this, "SetTriangles", "only submesh 0 exists, not " + std::to_string(submesh));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Refuse(*this, "SetTriangles",
               std::to_string(triangles.size()) + " indices is not a whole number of triangles");
        return false;
    }
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            Refuse(*this, "SetTriangles",
                   "index " + std::to_string(index) + " is outside the " + std::to_string(vertexCount()) +
                       " vertices");
            return false;
        }
    }
    return true;
}

// The highest index is searched afresh because the new triangles may reach less far than the old
// ones. CheckVertices relies on it being current.
void Mesh::TrianglesReplaced() {
    highestIndex_ = HighestIndex(triangles_);
    if (normalsFollowFaces_) normalsStale_ = true;
    RecalculateBounds();
    Changed();
}

bool Mesh::SetTriangles(std::span<const int> triangles, int submesh) {
    if (!CheckTriangles(triangles, submesh)) return false;
    triangles_.assign(triangles.begin(), triangles.end());
    TrianglesReplaced();
    return true;
}

bool Mesh::SetTriangles(std::vector<int>&& triangles, int submesh) {
    if (!CheckTriangles(triangles, submesh)) return false;
    triangles_ = std::move(triangles);
    TrianglesReplaced();
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (normals.size() != vertices_.size()) {
        Refuse(*this, "SetNormals",
               std::to_string(normals.size()) + " normals for " + std::to_string(vertices_.size()) +
                   " vertices");
        return false;
    }
    normals_ = std::move(normals);
    // Without clearing both flags, the next normals() call would overwrite the list just given.
    normalsFollowFaces_ = normalsStale_ = false;
    Changed();
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    if (uv.size() != vertices_.size()) {
        Refuse(*this, "SetUVs",
               std::to_string(uv.size()) + " uvs for " + std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    uv_ = std::move(uv);
    Changed();
    return true;
}

// The version rises although no list has changed yet, because the normals read from now on may
// differ.
void Mesh::RecalculateNormals() {
    normalsFollowFaces_ = normalsStale_ = true;
    Changed();
}

const std::vector<Vector3>& Mesh::normals() const {
    if (normalsStale_) ComputeNormals();
    return normals_;
}

void Mesh::ComputeNormals() const {
    // Starts the sums at zero and reuses the storage.
    normals_.assign(vertices_.size(), Vector3::zero);
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Twice the triangle's area, along the normal of its clockwise face.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    // Normalizing only after summing gives larger triangles more pull: (0, 2, 0) + (1, 0, 0)
    // becomes about (0.45, 0.89, 0).
    for (Vector3& n : normals_)
        n = n.normalized();
    normalsStale_ = false;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out: x values 5 and 7 give 5 to 7,
    // not 0 to 7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Returns null with the reason in `error`, or a finished mesh named after the asset.
std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& json, const AssetContext& context,
                                     std::string& error) {
    if (!json.is_object()) return (error = "a mesh is a JSON object"), nullptr;
    for (const auto& [key, value] : json.items()) {
        if (key != "primitive" && key != "vertices" && key != "triangles" && key != "uv" && key != "normals")
            return (error = "unknown field \"" + key + "\""), nullptr;
    }
    if (json.contains("primitive")) {
        // The shape supplies all the lists, so any second key is refused.
        if (json.size() != 1) return (error = "\"primitive\" takes no other fields"), nullptr;
        const auto& p = json["primitive"];
        const auto type = p.is_string() ? EnumFromName<PrimitiveType>(p.get<std::string>()) : std::nullopt;
        if (!type)
            return (error =
                        "\"primitive\" must be one of Cube, Quad, Sphere, Capsule, Cylinder, Plane, not " +
                        JsonExcerpt(p)),
                   nullptr;
        std::shared_ptr<Mesh> mesh = CreatePrimitive(*type);
        mesh->name = context.name;
        return mesh;
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    LoadContext plain;  // the lists are read as scene fields are, with nothing to resolve
    if (!json.contains("vertices") ||
        !FieldCodec<std::vector<Vector3>>::Read(vertices, json["vertices"], plain, error))
        return (error = "\"vertices\": " + (error.empty() ? std::string("missing") : error)), nullptr;
    // Triangles may be left out; the mesh then has vertices only.
    if (json.contains("triangles")) {
        const auto& t = json["triangles"];
        if (!t.is_array()) return (error = "\"triangles\": expected a list of vertex indices"), nullptr;
        for (const auto& i : t) {
            if (!i.is_number_integer())
                return (error = "\"triangles\": " + JsonExcerpt(i) + " is not a vertex index"), nullptr;
            triangles.push_back(i.get<int>());
        }
        if (triangles.size() % 3 != 0)
            return (error = "\"triangles\": not a whole number of triangles"), nullptr;
        // Checked here as well as in SetTriangles, so that a bad index fails the load with a
        // message.
        for (int i : triangles)
            if (i < 0 || i >= static_cast<int>(vertices.size()))
                return (error = "\"triangles\": index " + std::to_string(i) + " is outside the vertices"),
                       nullptr;
    }
    if (json.contains("uv")) {
        if (!FieldCodec<std::vector<Vector2>>::Read(uv, json["uv"], plain, error))
            return (error = "\"uv\": " + error), nullptr;
        if (uv.size() != vertices.size()) return (error = "\"uv\": one per vertex is needed"), nullptr;
    }
    if (json.contains("normals")) {
        if (!FieldCodec<std::vector<Vector3>>::Read(normals, json["normals"], plain, error))
            return (error = "\"normals\": " + error), nullptr;
        if (normals.size() != vertices.size())
            return (error = "\"normals\": one per vertex is needed"), nullptr;
    }
    auto mesh = std::make_shared<Mesh>(context.name);
    // Vertices go first because the other setters compare with them. The results can be ignored:
    // the checks above already cover what the setters refuse.
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (!uv.empty()) mesh->SetUVs(std::move(uv));
    if (normals.empty()) {
        mesh->RecalculateNormals();
    } else {
        mesh->SetNormals(std::move(normals));
    }
    return mesh;
}

}  // namespace engine
