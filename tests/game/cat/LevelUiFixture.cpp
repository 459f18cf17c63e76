/*
 * Builds a small level UI in code and lets tests steer it. The constructor creates a canvas with
 * the groups, then hands them to a ManagerUI on that canvas, and puts the joystick prefab under
 * the in-game group. The fixture keeps pointers to the same objects, so what ManagerUI switches on
 * or off shows directly in a test. Input has two separate paths: the stick is set on the joystick
 * itself, while finger events go through the runtime's input system.
 */
#include "LevelUiFixture.h"

#include "engine/app/Input.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"

namespace cattest {

using engine::GameObject;

namespace {

// Far from the joystick's resting ring (bottom-left), inside the screen.
const engine::Vector2 kFingerPoint{800, 1500};

// The active flag is the state a test starts from: home is shown, while the back button and both
// popups start hidden.
GameObject* Group(const char* name, engine::Transform* parent, bool active) {
    GameObject* group = GameObject::CreateUI(name, parent);
    group->SetActive(active);
    return group;
}

}  // namespace

LevelUiFixture::LevelUiFixture() {
    // The lose popup opens at once, without an interstitial first.
    game::UserData::inter_level_end_type2 = true;

    GameObject* canvas = GameObject::CreateUI("LevelUI");
    canvas->AddComponent<engine::Canvas>();
    GameObject* ingame = Group("IngameUI", canvas->transform(), true);
    home = Group("HomeUI", canvas->transform(), true);
    back = Group("BtnBack", canvas->transform(), false);
    popupLose = Group("PopupLose", canvas->transform(), false);
    popupUnlockTrail = Group("PopupUnlockTrail", canvas->transform(), false);

    ui = canvas->AddComponent<game::ManagerUI>();
    ui->goIngameUI = ingame;
    ui->goHomeUI = home;
    ui->btnBack = back;
    ui->goPopupLose = popupLose;
    ui->goPopupUnlockTrail = popupUnlockTrail;

    GameObject* stick =
        engine::Instantiate(engine::Resources::LoadPrefab("Dynamic Joystick"), ingame->transform());
    joystick = stick->GetComponent<engine::Joystick>();
    ui->joystick = joystick;
}

engine::InputSystem& LevelUiFixture::input() {
    return runtime().Get<engine::InputSystem>();
}

void LevelUiFixture::Stick(engine::Vector2 direction) {
    joystick->SetVirtualInput(direction);
}

// Down and up use the same finger id and the same point, so a pair of calls is a tap without any
// drag.
void LevelUiFixture::FingerDown() {
    input().PointerDown(0, kFingerPoint);
}

void LevelUiFixture::FingerUp() {
    input().PointerUp(0, kFingerPoint);
}

}  // namespace cattest
