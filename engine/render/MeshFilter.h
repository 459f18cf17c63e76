#pragma once
// MeshFilter: which mesh an object shows (its MeshRenderer draws it). `sharedMesh` may be shared
// with other filters (a mesh asset); `mesh()` gives this filter its own copy first, as
// Renderer::material() does for materials. `SetMesh` hands the filter a mesh it then treats as its
// own: the vision cones give their filter a mesh they rebuild every frame.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> sharedMesh;

    // This filter's own mesh: a copy of sharedMesh made on first use (a new empty mesh when there
    // is none), which then becomes the sharedMesh.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> own_;
};

}  // namespace engine
