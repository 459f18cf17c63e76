/*
 * Registers MeshRenderer with Renderer as its base, adding no fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Registration.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer) {
    r.Base<Renderer>();
}

}  // namespace engine
