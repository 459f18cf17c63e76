// CanvasLoader: the cat spawn at the start pose and the map-dressing authoring operation. The
// Runtime reads a scratch copy of the shipped assets with a stand-in "Cat" prefab and two test
// materials, so the tests do not depend on the real cat.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "LevelFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/CanvasLoader.h"
#include "game/level/ManagerUI.h"

namespace leveltest {
namespace {

namespace fs = std::filesystem;

// The shipped assets plus the stand-ins, in a folder removed with the object.
class ScratchAssets {
public:
    ScratchAssets() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("catgetaway-level-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::copy(fs::path(CATGETAWAY_SOURCE_DIR) / "assets", path_, fs::copy_options::recursive);
        Write("prefabs/Cat.json", R"({"name": "Cat", "tag": "Cat"})");
        Write("materials/2/1.json", R"({"color": [0.5, 0.5, 0.5]})");
        Write("materials/2/2.json", R"({"color": [0.2, 0.6, 0.2]})");
    }
    ~ScratchAssets() {
        // Taking the error code keeps remove_all from throwing a filesystem error out of the
        // destructor; a folder that cannot be removed is simply left.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Everything but the assets folder stays as the other level tests have it.
    engine::RuntimeOptions Options() const {
        engine::RuntimeOptions options = LevelFixture::Offline();
        options.assetsDir = path_;
        return options;
    }

private:
    // Creates the parent folders first, since an output stream does not create them. The stream is
    // a temporary, so the file is flushed and closed by the end of the statement, before anything
    // can read it.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << text;
    }
    fs::path path_;
};

class CanvasLoaderTest : public LevelFixture {
protected:
    // The base class takes its options when it is constructed, which is before any member of this
    // class exists. The folder therefore comes from a static function and not from a member.
    CanvasLoaderTest() : LevelFixture(Assets().Options()) {}
    static ScratchAssets& Assets() {
        // Built on the first call and destroyed at program exit, which is when the folder goes.
        // Tests share it, so none of them should change its files.
        static ScratchAssets assets;  // one copy for the suite
        return assets;
    }
};

TEST_F(CanvasLoaderTest, SpawnsTheCatUnderTheMapAtTheStartPose) {
    engine::SceneManager::RegisterSceneBuilder("Spawn", [] {
        engine::Instantiate(engine::Resources::LoadPrefab("ManagerUI"));
        engine::GameObject* map = engine::GameObject::Create("Map");
        // The offset tells local from world coordinates: the start object stands at (11, 0, 2) in
        // the world, but the cat is expected at (1, 0, 2). A cat given that position relative to
        // the map would also end up at x = 11.
        map->transform()->SetPosition({10, 0, 0});
        engine::GameObject* start = engine::GameObject::Create("CatStart", map->transform());
        start->transform()->SetLocalPosition({1, 0, 2});
        start->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* loader = engine::GameObject::Create("CanvasLoader")->AddComponent<game::CanvasLoader>();
        loader->Map = map->transform();
        loader->CatTransform = start->transform();
    });
    LoadLevel("Spawn");
    auto* loader = engine::FindObjectOfType<game::CanvasLoader>();
    ASSERT_NE(loader, nullptr);
    engine::GameObject* cat = loader->Cat.Get();
    ASSERT_NE(cat, nullptr);
    // The suffix shows that this cat was instantiated from the prefab; one placed in the scene is
    // called plain "Cat".
    EXPECT_EQ(cat->name(), "Cat(Clone)");
    EXPECT_EQ(cat->transform()->parent(), loader->Map.Get());
    // The start object's local position is the cat's world position; its local rotation the cat's.
    const engine::Vector3 p = cat->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 2, 1e-5);
    // The map is not rotated, so the start's local 90 degrees are also the cat's local 90 degrees
    // under it.
    EXPECT_NEAR(cat->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(ui().level, 1) << "the level started before the cat came";
}

TEST_F(CanvasLoaderTest, ACatPlacedInTheSceneIsKept) {
    LoadLevel(kLevel2);  // the fixture's levels preset their stand-in cat
    // One tagged object means that the loader did not spawn a second cat beside the placed one.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Cat").size(), 1u);
    EXPECT_EQ(engine::FindObjectOfType<game::CanvasLoader>()->Cat->name(), "Cat");
}

TEST_F(CanvasLoaderTest, UpdateMapDressesFloorsAndWallsWithTheMapsMaterials) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int wall = engine::LayerMask::NameToLayer("Wall");
    // Neither a mesh nor a material is set here, so whatever the checks find later was put there
    // by UpdateMap.
    auto make = [](const char* name, int layer) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>();
        return go;
    };
    engine::GameObject* inside = make("Inside", ground);
    // On the same layer as the other floor, so only the name can make the difference.
    engine::GameObject* outside = make("Outside", ground);
    engine::GameObject* wallA = make("Wall A", wall);
    auto* loader = engine::GameObject::Create("CanvasLoader")->AddComponent<game::CanvasLoader>();
    loader->map = 2;

    loader->UpdateMap();

    auto material = [](engine::GameObject* go) {
        return go->GetComponent<engine::MeshRenderer>()->sharedMaterial;
    };
    ASSERT_NE(material(inside), nullptr);
    EXPECT_EQ(material(inside), engine::Resources::Load<engine::Material>("2/2"));
    EXPECT_EQ(material(outside), nullptr) << "only floors named Inside";
    EXPECT_EQ(material(wallA), engine::Resources::Load<engine::Material>("2/1"));
    const auto mesh = wallA->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_NE(mesh, nullptr);
    // Compares vertex counts and not pointers, because the mesh made here for comparison is a
    // separate object from the wall's.
    EXPECT_EQ(mesh->vertexCount(), engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube)->vertexCount());
}

}  // namespace
}  // namespace leveltest
