/*
 * Builds the small scene the police tests play in and reads back what the guards did. The
 * constructor puts up the lose popup and its controller; tests then add guards, a cat and walls,
 * none of which steps a frame, so fields can still be adjusted before the first one. Run then
 * advances the game clock, and the static helpers turn a guard's components into plain values to
 * compare.
 */
#include "PoliceFixture.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"

namespace policetest {

using engine::GameObject;
using engine::Vector3;

PoliceFixture::PoliceFixture() {
    game::UserData::inter_level_end_type2 = true;
    GameObject* level = GameObject::Create("LevelUI");
    popupLose = GameObject::Create("PopupLose", level->transform());
    popupLose->SetActive(false);
    ui = level->AddComponent<game::ManagerUI>();
    ui->goPopupLose = popupLose;
}

game::PoliceController* PoliceFixture::Guard(game::PoliceActionType action, game::PoliceMoveType moveType,
                                             std::initializer_list<Vector3> points, const Vector3& position) {
    GameObject* guard =
        engine::Instantiate(engine::Resources::LoadPrefab("Police"), position, engine::Quaternion::identity);
    // EXPECT_NE records the failure but lets the function go on, so the null return below keeps
    // GetComponent off a missing guard.
    EXPECT_NE(guard, nullptr) << "the Police prefab did not load";
    if (!guard) return nullptr;
    auto* police = guard->GetComponent<game::PoliceController>();
    police->actionType = action;
    police->moveType = moveType;
    // Waypoints are named Point0, Point1 and so on in list order. They have no parent, so they
    // stay put while the guard walks or turns.
    int k = 0;
    for (const Vector3& point : points) {
        GameObject* waypoint = GameObject::Create("Point" + std::to_string(k++));
        waypoint->transform()->SetPosition(point);
        police->listPoints.emplace_back(waypoint->transform());
    }
    return police;
}

game::CatMovement* PoliceFixture::Cat(const Vector3& position) {
    GameObject* cat = GameObject::Create("Cat");
    cat->SetTag("Cat");
    cat->SetLayer(engine::LayerMask::NameToLayer("Cat"));
    cat->transform()->SetPosition(position);
    cat->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* body = cat->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* movement = cat->AddComponent<game::CatMovement>();
    movement->rb = body;
    return movement;
}

GameObject* PoliceFixture::Wall(const Vector3& center, const Vector3& size) {
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Wall"));
    wall->transform()->SetPosition(center);
    wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    return wall;
}

void PoliceFixture::Run(double seconds) {
    // The small margin absorbs rounding in the summed frame times: Run(0.5) takes 30 frames, where
    // a clock landing just under 0.5 would otherwise cost a 31st.
    const double end = engine::Time::time() + seconds - 1e-6;
    while (engine::Time::time() < end)
        Step(kFrame);
}

int PoliceFixture::State(const game::PoliceController& guard) {
    // Without an animator the result is -1, which matches none of the states 0, 1 and 2 that tests
    // expect.
    return guard.animator ? guard.animator->GetInteger("state") : -1;
}

float PoliceFixture::Yaw(const game::PoliceController& guard) {
    return guard.transform()->eulerAngles().y;
}

bool PoliceFixture::Shown(const engine::Ref<GameObject>& object) {
    // An active object under an inactive parent counts as not shown, and so does an empty
    // reference.
    return object && object->activeInHierarchy();
}

bool PoliceFixture::CapsuleEnabled(const game::PoliceController& guard) {
    auto* capsule = guard.GetComponent<engine::CapsuleCollider>();
    return capsule && capsule->enabled();
}

int PoliceFixture::WarningsContaining(const std::string& fragment) {
    int count = 0;
    // Counts log lines, not occurrences: a warning holding the fragment twice adds one.
    for (const engine::LogLine& line : log().Captured())
        if (line.type == engine::LogType::Warning && line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace policetest
