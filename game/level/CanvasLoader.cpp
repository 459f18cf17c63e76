#include "game/level/CanvasLoader.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/ManagerUI.h"

namespace game {

using engine::Debug;

void CanvasLoader::Start() {
    if (engine::Camera* camera = engine::Camera::main()) camera->depth = kMainCameraDepth;
    if (ManagerUI* ui = ManagerUI::Instance()) {
        ui->ActionStartLevel();
    } else {
        Debug::LogError(
            "CanvasLoader: the scene has no ManagerUI (place the \"ManagerUI\" prefab in it), "
            "so the level screens are not reset");
    }
    SpawnCat();
}

void CanvasLoader::SpawnCat() {
    if (Cat) return;
    const engine::Prefab prefab = engine::Resources::LoadPrefab("Cat");
    if (!prefab) {
        Debug::LogError("CanvasLoader: the prefab \"Cat\" could not be loaded, so the level has no cat");
        return;
    }
    engine::GameObject* cat = engine::Instantiate(prefab, Map.Get());
    if (!cat) return;
    if (engine::Transform* start = CatTransform.Get()) {
        cat->transform()->SetPosition(start->localPosition());
        cat->transform()->SetLocalRotation(start->localRotation());
    }
    Cat = cat;
}

void CanvasLoader::UpdateMap() {
    const std::string set = engine::FormatInt(map);
    const auto floorMaterial = engine::Resources::Load<engine::Material>(set + "/2");
    const auto wallMaterial = engine::Resources::Load<engine::Material>(set + "/1");
    // The wall mesh asset "Cube" (assets/meshes/Cube.json), else the engine's own cube.
    std::string error;
    std::shared_ptr<const engine::Mesh> cubeMesh = engine::Resources::TryLoad<engine::Mesh>("Cube", error);
    if (!cubeMesh) cubeMesh = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);

    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int wall = engine::LayerMask::NameToLayer("Wall");
    for (engine::GameObject* go : engine::GameObject::AllObjects(true)) {
        if (go->layer() == ground && go->name() == "Inside" && floorMaterial) {
            if (auto* renderer = go->GetComponent<engine::MeshRenderer>())
                renderer->sharedMaterial = floorMaterial;
        } else if (go->layer() == wall) {
            if (auto* filter = go->GetComponent<engine::MeshFilter>()) filter->sharedMesh = cubeMesh;
            if (auto* renderer = go->GetComponent<engine::MeshRenderer>(); renderer && wallMaterial)
                renderer->sharedMaterial = wallMaterial;
        }
    }
}

ENGINE_REGISTER_COMPONENT(CanvasLoader) {
    r.Field("Map", &CanvasLoader::Map)
        .Field("CatTransform", &CanvasLoader::CatTransform)
        .Field("Cat", &CanvasLoader::Cat)
        .Field("map", &CanvasLoader::map)
        .Method("UpdateMap", &CanvasLoader::UpdateMap);
}

}  // namespace game
