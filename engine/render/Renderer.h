#pragma once
// Renderer: what every drawn component shares (mesh, line and trail renderers): its material,
// shadow flags and sorting order. The component's enabled flag says whether it is drawn.
//
// Shared versus own material, as engines do it: `sharedMaterial` is the material this renderer
// draws with, possibly shared with others (a material asset). `material()` gives the renderer its
// own copy the first time it is called (named "<name> (Instance)") and makes that the
// sharedMaterial, so changing it changes this renderer only. Assigning sharedMaterial again drops
// the copy.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    std::shared_ptr<const Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // This renderer's own material, copied from sharedMaterial on first use (a new default
    // material when there is none). Hold the pointer as long as you like.
    std::shared_ptr<Material> material();
    // Makes `material` this renderer's own (no copy is made later).
    void SetMaterial(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> own_;
};

}  // namespace engine
