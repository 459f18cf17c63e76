// The cat's components as level data uses them: the shipped "Cat" placed in a document with its
// fields overridden by name, a trigger's callback bound to a cat method, and the cat's methods
// reached by name the way animation events and bound calls reach them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/cat/CatCatchCollider.h"
#include "game/cat/CatMovement.h"
#include "game/cat/ColliderCallback.h"
#include "game/cat/FitCat.h"
#include "game/cat/FoodItem.h"
#include "support/RuntimeFixture.h"

namespace cattest {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A temporary assets folder with the shipped cat (prefab, controllers, layers, art, the tank's shell) and a
// level piece that places it.
fs::path LevelAssets() {
    std::string pattern = (fs::temp_directory_path() / "cat-assets-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const fs::path shipped = fs::path(CATGETAWAY_SOURCE_DIR) / "assets";
    for (const char* file : {"prefabs/Cat.json", "prefabs/CatModel.json", "animators/Cat.json",
                             "animators/HidingBox.json", "animators/Tank.json", "settings/Layers.json",
                             "settings/Physics.json", "settings/SkinCatalogue.json",
                             // the tank's shell
                             "prefabs/TankBullet.json", "prefabs/BulletImpact.json"}) {
        fs::create_directories((dir / file).parent_path());
        fs::copy_file(shipped / file, dir / file);
    }
    // The cat's look: its meshes and materials.
    for (const char* folder : {"meshes", "materials"})
        fs::copy(shipped / folder, dir / folder, fs::copy_options::recursive);
    std::ofstream(dir / "prefabs" / "CatLevel.json") << R"({
      "name": "CatLevel",
      "children": [
        {"prefab": "Cat", "name": "Cat", "transform": {"position": [1, 0, 2]},
         "overrides": [{"path": ".", "component": "CatMovement", "fields": {"isUseHiding": true, "speed": 120}}]},
        {"name": "TankPickup", "transform": {"position": [1, 0.4, 2]}, "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "ColliderCallback", "fields": {
            "tagNameAvailable": "Cat", "isDestroyOnTrigger": false,
            "actionCallback": [{"target": "Cat", "component": "CatMovement", "method": "EnableTank"}]}}]},
        {"name": "LowPassage", "components": [{"type": "FitCat", "fields": {"catScale": [2, 2, 2]}}]},
        {"name": "Food", "components": [{"type": "FoodItem"}]},
        {"name": "CatchVolume", "components": [{"type": "CatCatchCollider"}]}
      ]
    })";
    return dir;
}

class CatRegistrationTest : public testsupport::RuntimeFixture {
protected:
    CatRegistrationTest() : RuntimeFixture(Options()) {}
    ~CatRegistrationTest() override { fs::remove_all(runtime().assetsDir()); }
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.assetsDir = LevelAssets();
        return options;
    }
    GameObject* Part(GameObject* level, const char* path) {
        return level->transform()->Find(path)->gameObject();
    }
};

TEST_F(CatRegistrationTest, APlacedCatTakesItsOverridesAndABoundTriggerCallsItsMethod) {
    GameObject* level = engine::Instantiate(engine::Resources::LoadPrefab("CatLevel"));
    ASSERT_NE(level, nullptr) << "the level piece loads";
    GameObject* cat = Part(level, "Cat");
    auto* movement = cat->GetComponent<game::CatMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->isUseHiding);
    EXPECT_EQ(movement->speed, 120.0f);
    EXPECT_EQ(movement->goTank.Get(), Part(level, "Cat/Tank")) << "prefab references point into the copy";
    EXPECT_EQ(game::CatMovement::instance.Get(), movement);
    EXPECT_EQ(Part(level, "LowPassage")->GetComponent<game::FitCat>()->catScale, engine::Vector3(2, 2, 2));
    EXPECT_NE(Part(level, "Food")->GetComponent<game::FoodItem>(), nullptr);
    EXPECT_NE(Part(level, "CatchVolume")->GetComponent<game::CatCatchCollider>(), nullptr);

    RunFor(0.05);  // the cat stands in the pickup's trigger
    EXPECT_TRUE(Part(level, "Cat/Tank")->activeSelf());
}

TEST_F(CatRegistrationTest, TheCatsMethodsAnswerByName) {
    GameObject* level = engine::Instantiate(engine::Resources::LoadPrefab("CatLevel"));
    GameObject* cat = Part(level, "Cat");
    auto* movement = cat->GetComponent<game::CatMovement>();
    EXPECT_TRUE(cat->SendMessage("HideCat"));
    EXPECT_FALSE(Part(level, "Cat/Model")->activeSelf());
    EXPECT_TRUE(cat->SendMessage("OnCatched"));
    EXPECT_TRUE(movement->IsCatched());
    EXPECT_TRUE(cat->SendMessage("PlayAnimationTeleport")) << "a CatController method";
}

}  // namespace
}  // namespace cattest
