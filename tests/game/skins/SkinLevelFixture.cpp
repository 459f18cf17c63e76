/*
 * Drives the level UI and the shipped cat for the skin and trail tests. A test first loads a level
 * through WinLevel or LoadCatLevelWithPickup, then moves the cat or looks at what is shown. The
 * cat helpers work on the CatMovement instance that the loaded level provides.
 */
#include "SkinLevelFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/skins/CatSkin.h"
#include "game/startup/UserData.h"

namespace skintest {

namespace {

const engine::Vector3 kCatStart{0, 0, 0};
const engine::Vector3 kPickupPlace{4, 0, 0};

std::vector<std::string> ShownNames(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::vector<std::string> out;
    for (const auto& object : objects)
        if (object && object->activeSelf()) out.push_back(object->name());
    return out;
}

}  // namespace

SkinLevelFixture::SkinLevelFixture() {
    SetProgress(2, 2);
}

void SkinLevelFixture::WinLevel() {
    LoadLevel(kLevel2);
    ui().ShowPopupWin();
}

engine::GameObject* SkinLevelFixture::LoadCatLevelWithPickup() {
    LoadLevel(kCatLevel);
    EXPECT_NE(game::CatMovement::instance.Get(), nullptr) << "the level spawned the shipped cat";
    engine::GameObject* pickup = engine::Instantiate(engine::Resources::LoadPrefab("TrailItem"));
    EXPECT_NE(pickup, nullptr);
    // A failed spawn is recorded above and null is returned, so the caller must check the pointer
    // before using it.
    if (pickup) pickup->transform()->SetPosition(kPickupPlace);
    Step();
    return pickup;
}

void SkinLevelFixture::MoveCatTo(engine::GameObject* pickup) {
    engine::Rigidbody* body = Cat().rb.Get();
    // This leaves MoveCatTo alone; the calling test runs on with the failure recorded.
    ASSERT_NE(body, nullptr);
    // Null stands for the start position, which is how MoveCatAway works.
    body->SetPosition(pickup ? pickup->transform()->position() : kCatStart);
    RunFor(0.1);
}

void SkinLevelFixture::MoveCatAway() {
    MoveCatTo(nullptr);
}

game::CatMovement& SkinLevelFixture::Cat() {
    // Dereferences the instance unchecked, so a level with a cat must be loaded first.
    return *game::CatMovement::instance;
}

std::vector<std::string> SkinLevelFixture::ShownAccessories(const game::CatSkin& skin) {
    return ShownNames(skin.listPremiumObjects);
}

std::vector<std::string> SkinLevelFixture::ShownTrails(const game::CatSkin& skin) {
    return ShownNames(skin.listTrailObjects);
}

bool SkinLevelFixture::UiShown(const std::string& path) {
    engine::Transform* target = ui().transform()->Find(path);
    // A wrong path fails the test here; the false returned below would otherwise pass for a hidden
    // popup.
    EXPECT_NE(target, nullptr) << path;
    return target && target->gameObject()->activeInHierarchy();
}

}  // namespace skintest
