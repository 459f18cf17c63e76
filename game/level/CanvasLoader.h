#pragma once
// CanvasLoader: the level scene's start hook. When the scene starts it puts the main camera above
// the others (depth 100), resets the level screens (ManagerUI::ActionStartLevel) and spawns the cat
// from the "Cat" prefab under `Map` at `CatTransform`'s pose, unless the scene already holds one in
// `Cat`.
//
// UpdateMap is a level-authoring operation (no game code calls it): it dresses the map with the
// material set numbered `map`.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class CanvasLoader : public engine::Component {
public:
    // Parent of the spawned cat.
    engine::Ref<engine::Transform> Map;
    // Its local position is the cat's world start position, its local rotation the cat's local
    // rotation.
    engine::Ref<engine::Transform> CatTransform;
    // The cat, once spawned; a scene may set it to a cat of its own.
    engine::Ref<engine::GameObject> Cat;
    // Index of the map's material set (assets/materials/<map>/...).
    int map = 1;

    void Start() override;

    // Floors named "Inside" on the layer "Ground" get the material "<map>/2"; every object on the
    // layer "Wall" gets the mesh of the "Cube" prefab and the material "<map>/1". The engine's
    // renderers draw one material, so the second wall material ("Wall") is not applied.
    void UpdateMap();

    static constexpr float kMainCameraDepth = 100.0f;

private:
    void SpawnCat();
};

}  // namespace game
