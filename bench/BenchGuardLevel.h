#pragma once
// The guards of the level benchmarks: "Police" prefabs on the shared floor plan
// (BenchLevelLayout.h), ten per floor tile of thirty walls (ten unless asked for more or fewer),
// and the cat. Make one on a fresh Runtime; it lives with the Runtime. The allocation test plays
// it too.

#include <vector>

#include "BenchLevelLayout.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/cat/CatMovement.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"

namespace benchlayout {

// Each guard walks 3 units to and fro along its own heading. The cat stands inside wall 14 of the
// first tile (middle row, centre): in range of two guards, whose sight tests therefore run to the
// end and find the wall in the way, so no one catches it.
struct GuardLevel {
    std::vector<game::PoliceController*> guards;
    engine::GameObject* cat = nullptr;

    explicit GuardLevel(int guardCount = kGuards) {
        using namespace engine;
        using game::PoliceController;
        const std::vector<GameObject*> walls = benchlayout::BuildFloorAndWalls();
        for (int tile = 1; tile * kGuards < guardCount; ++tile)
            benchlayout::BuildFloorAndWalls(tile);
        const Prefab police = Resources::LoadPrefab("Police");
        for (int i = 0; i < guardCount; ++i) {
            const Vector3 at = benchlayout::GuardPosition(i);
            const Quaternion heading = benchlayout::GuardHeading(i);
            GameObject* guard = Instantiate(police, at, heading);
            auto* controller = guard->GetComponent<PoliceController>();
            controller->moveSpeed = 2;
            controller->moveDelay = 0.5f;
            controller->rotateDelay = 0.3f;
            for (float side : {-1.5f, 1.5f}) {
                GameObject* point = GameObject::Create("Waypoint");
                point->transform()->SetPosition(at + heading * Vector3(0, 0, side));
                controller->listPoints.emplace_back(point->transform());
            }
            controller->fieldOfView->viewRadius = 6;
            guards.push_back(controller);
        }
        cat = GameObject::Create("Cat");
        cat->SetTag("Cat");
        cat->SetLayer(LayerMask::NameToLayer("Cat"));
        cat->transform()->SetPosition(walls[14]->transform()->position());
        cat->AddComponent<SphereCollider>()->SetRadius(0.3f);
        cat->AddComponent<game::CatMovement>();
    }

    int MeshPoints() const {
        int points = 0;
        for (const game::PoliceController* guard : guards)
            points += guard->fieldOfView->viewMesh->vertexCount() - 1;
        return points;
    }
    int Catches() const {
        int catches = 0;
        for (const game::PoliceController* guard : guards)
            catches += guard->isCatched ? 1 : 0;
        return catches;
    }
};

}  // namespace benchlayout
