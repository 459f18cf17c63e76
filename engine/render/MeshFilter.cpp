/*
 * Gives a filter its own mesh on demand, copying the shared one once and reusing that copy.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/Registration.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // The comparison notices a sharedMesh assigned since the last call, which then gets a fresh
    // copy.
    if (!own_ || sharedMesh != own_) {
        if (sharedMesh) {
            own_ = std::make_shared<Mesh>(*sharedMesh);
            own_->name = sharedMesh->name + " Instance";
        } else {
            own_ = std::make_shared<Mesh>();
        }
        sharedMesh = own_;
    }
    return own_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    own_ = std::move(mesh);
    sharedMesh = own_;
}

ENGINE_REGISTER_COMPONENT(MeshFilter) {
    r.Field("mesh", &MeshFilter::sharedMesh);
}

}  // namespace engine
