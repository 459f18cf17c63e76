/*
 * Gives a renderer its own copy of a shared material on demand and registers its fields; own_
 * counts as that copy only while sharedMaterial still points to it.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/Registration.h"

namespace engine {

std::shared_ptr<Material> Renderer::material() {
    // Assigning another sharedMaterial makes the two pointers differ, so the next call copies
    // afresh.
    if (!own_ || sharedMaterial != own_) {
        if (sharedMaterial) {
            own_ = std::make_shared<Material>(*sharedMaterial);
            own_->name = sharedMaterial->name + " (Instance)";
        } else {
            own_ = std::make_shared<Material>("Default (Instance)");
        }
        sharedMaterial = own_;
    }
    return own_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    own_ = std::move(material);
    sharedMaterial = own_;
}

ENGINE_REGISTER_COMPONENT(Renderer) {
    r.Field("material", &Renderer::sharedMaterial)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine
