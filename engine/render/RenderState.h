#pragma once
// The render data of one Runtime that is not on any object: the enabled cameras (for
// Camera::main and the renderer), the active render texture, and the hook through which the
// windowed renderer draws a camera on request (Camera::Render). Created on first use.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class RenderTexture;

class RenderState : public RuntimeSubsystem {
public:
    // Enabled cameras in the order they were enabled. Cameras add and remove themselves.
    std::vector<Ref<Camera>> cameras;
    std::shared_ptr<RenderTexture> activeTexture;
    // Draws `camera` into its target now. Unset in headless runs, where Camera::Render only
    // clears a target texture to the background colour.
    std::function<void(Camera& camera)> renderHandler;
};

}  // namespace engine
