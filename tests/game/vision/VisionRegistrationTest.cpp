// The vision components in documents: every field by name, masks by layer names, the eye's mesh
// filter by reference, and a loaded eye and gun that work like ones built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "game/vision/FieldOfView.h"
#include "game/vision/TankGunVision.h"
#include "support/RuntimeFixture.h"

namespace visiontest {
namespace {

using namespace engine;

// Builds a fresh assets folder on each call, holding two settings files and one prefab. The caller
// owns the folder and has to remove it.
std::filesystem::path GuardAssets() {
    // mkdtemp overwrites the X's in place, so it needs a writable string rather than a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "vision-assets-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "settings");
    // Each temporary ofstream is closed at the end of its statement, so the files are complete on
    // disk before the function returns.
    std::ofstream(dir / "settings" / "Physics.json") << "{}";
    // The layer numbers decide the mask bits the test expects: "Cat" on 8 becomes 1 << 8.
    std::ofstream(dir / "settings" / "Layers.json")
        << R"({"layers": {"8": "Cat", "11": "Wall", "13": "Obstacle"}})";
    std::ofstream(dir / "prefabs" / "Guard.json") << R"({
      "name": "Guard",
      "children": [
        {"name": "FieldOfView", "components": [
          {"type": "MeshFilter"},
          {"type": "FieldOfView", "fields": {
            "viewRadius": 6, "viewAngle": 90, "targetMask": ["Cat"], "obstacleMask": ["Wall", "Obstacle"],
            "meshResolution": 0.5, "edgeResolveIterations": 3, "edgeDstThreshold": 0.25,
            "viewMeshFilter": {"ref": "."}}}]},
        {"name": "Gun", "components": [
          {"type": "LineRenderer"},
          {"type": "TankGunVision", "fields": {"obstacleMask": ["Wall"], "rayDistance": 7}}]}
      ]
    })";
    return dir;
}

class VisionRegistrationTest : public testsupport::RuntimeFixture {
protected:
    // Options() has to be static because it runs before the base class, and so before this object,
    // is constructed.
    VisionRegistrationTest() : RuntimeFixture(Options()) {}
    // This body runs before the base destructor, so runtime() can still be asked for the folder to
    // delete.
    ~VisionRegistrationTest() override { std::filesystem::remove_all(runtime().assetsDir()); }
    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.assetsDir = GuardAssets();
        return options;
    }
};

// Checks the loaded values first, then runs one frame to show that the components work with them.
// The field values differ from those VisionFixture sets in code, apart from the view angle of 90.
TEST_F(VisionRegistrationTest, PrefabFieldsReachTheComponents) {
    GameObject* guard = Instantiate(Resources::LoadPrefab("Guard"), Vector3::zero, Quaternion::identity);
    ASSERT_NE(guard, nullptr);
    auto* eye = guard->transform()->Find("FieldOfView")->gameObject()->GetComponent<game::FieldOfView>();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->viewRadius, 6.0f);
    EXPECT_EQ(eye->viewAngle, 90.0f);
    EXPECT_EQ(eye->targetMask.value, 1 << 8);
    EXPECT_EQ(eye->obstacleMask.value, (1 << 11) | (1 << 13));
    EXPECT_EQ(eye->meshResolution, 0.5f);
    EXPECT_EQ(eye->edgeResolveIterations, 3);
    EXPECT_EQ(eye->edgeDstThreshold, 0.25f);
    // The prefab's "." reference must resolve to the MeshFilter on the eye's own object.
    EXPECT_EQ(eye->viewMeshFilter.Get(), eye->GetComponent<MeshFilter>());

    auto* gun = guard->transform()->Find("Gun")->gameObject()->GetComponent<game::TankGunVision>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->obstacleMask.value, 1 << 11);
    EXPECT_EQ(gun->rayDistance, 7.0f);
    // The prefab names no lineRenderer for the gun, yet the reference must already point to the
    // one beside it before the first frame.
    EXPECT_EQ(gun->lineRenderer.Get(), gun->GetComponent<LineRenderer>());

    Step();
    ASSERT_TRUE(eye->viewMesh);
    EXPECT_EQ(eye->viewMeshFilter->sharedMesh, eye->viewMesh);
    // 90 degrees at 0.5 rays per degree give 45 steps, hence 46 ray ends, plus the apex.
    EXPECT_EQ(eye->viewMesh->vertexCount(), 1 + 46);  // 45 steps on open floor
    EXPECT_LT(Vector3::Distance(gun->lineRenderer->GetPosition(1), {0, 0, 7}), 1e-5f);
}

}  // namespace
}  // namespace visiontest
