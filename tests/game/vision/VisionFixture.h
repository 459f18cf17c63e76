#pragma once
// Scenes for the vision tests: static walls on the "Wall" layer, a small sphere for the cat on the
// "Cat" layer, and a guard's eye (a FieldOfView on its own child object, with a MeshFilter).

#include <string>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/vision/FieldOfView.h"
#include "support/RuntimeFixture.h"

namespace visiontest {

using namespace engine;
using game::FieldOfView;

class VisionFixture : public testsupport::RuntimeFixture {
public:
    static constexpr double kFrame = 0.05;

    int WallLayer() const { return LayerMask::NameToLayer("Wall"); }
    int CatLayer() const { return LayerMask::NameToLayer("Cat"); }

    // A box whose faces are axis-aligned, given by its centre and size.
    GameObject* Wall(const Vector3& center, const Vector3& size, const std::string& name = "Wall") {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(WallLayer());
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    GameObject* Cat(const Vector3& position, int layer = -1) {
        GameObject* go = GameObject::Create("Cat");
        go->SetLayer(layer >= 0 ? layer : CatLayer());
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(0.1f);
        return go;
    }

    // A guard at `position` turned `yaw` degrees, its eye a child at the same place.
    FieldOfView* Eye(const Vector3& position, float yaw, float viewAngle, float viewRadius) {
        GameObject* guard = GameObject::Create("Police");
        guard->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        GameObject* eye = GameObject::Create("FieldOfView", guard->transform());
        auto* filter = eye->AddComponent<MeshFilter>();
        auto* fov = eye->AddComponent<FieldOfView>();
        fov->viewAngle = viewAngle;
        fov->viewRadius = viewRadius;
        fov->targetMask = LayerMask::GetMask({"Cat"});
        fov->obstacleMask = LayerMask::GetMask({"Wall"});
        fov->meshResolution = 1;
        fov->edgeResolveIterations = 4;
        fov->edgeDstThreshold = 0.5f;
        fov->viewMeshFilter = filter;
        return fov;
    }
};

}  // namespace visiontest
