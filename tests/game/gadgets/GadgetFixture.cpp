/*
 * Builds the pieces the gadget tests place around the cat: prefab instances, and walls and tagged
 * bodies put together component by component. The constructor hangs an inactive win popup on the
 * inherited ui, so a test can take the popup's active state as the sign that a win was shown.
 * Created objects go back as raw pointers that the fixture does not keep.
 */
#include "GadgetFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/ManagerUI.h"

namespace gadgettest {

using engine::GameObject;
using engine::Vector3;

GadgetFixture::GadgetFixture() {
    popupWin = GameObject::CreateUI("PopupWin", ui->transform());
    popupWin->SetActive(false);
    ui->goPopupWin = popupWin;
}

GameObject* GadgetFixture::Spawn(const std::string& name, const Vector3& position, float yaw) {
    const engine::Prefab prefab = engine::Resources::LoadPrefab(name);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value; a
    // missing prefab is reported by its name.
    EXPECT_TRUE(prefab) << name;
    return engine::Instantiate(prefab, position, engine::Quaternion::Euler(0, yaw, 0));
}

GameObject* GadgetFixture::Wall(const Vector3& center, const Vector3& size, const std::string& layer) {
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer(layer));
    wall->transform()->SetPosition(center);
    wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    return wall;
}

GameObject* GadgetFixture::Body(const std::string& tag, const Vector3& position, bool kinematic) {
    GameObject* body = GameObject::Create(tag);
    body->SetTag(tag);
    body->transform()->SetPosition(position);
    auto* rb = body->AddComponent<engine::Rigidbody>();
    // Without gravity a non-kinematic body stays at the height the test gave it.
    rb->SetUseGravity(false);
    rb->SetIsKinematic(kinematic);
    body->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    return body;
}

void GadgetFixture::PlaceCat(const Vector3& position) {
    cat->transform()->SetPosition(position);
}

std::vector<GameObject*> GadgetFixture::Named(const std::string& name) {
    std::vector<GameObject*> out;
    // Objects already marked for destruction are skipped, so they do not count as live.
    for (GameObject* object : GameObject::AllObjects(false))
        if (object->name() == name && !object->IsPendingDestroy()) out.push_back(object);
    return out;
}

}  // namespace gadgettest
