// The project's physics settings file: applied when good, reported clearly when not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class PhysicsSettingsTest : public ::testing::Test {
protected:
    PhysicsSettingsTest() {
        // The seed is the same for the tests of one pass, so it is the test's name that gives each
        // its own folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("physics-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "settings");
        // Each test gets these names, so "Cat" means layer 8 and "ThroughWall" layer 9.
        // Physics.json is left to the test, and the missing-file test relies on that.
        Write("Layers.json", R"({"layers": {"8": "Cat", "9": "ThroughWall"}})");
    }
    ~PhysicsSettingsTest() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "settings" / name) << text;
    }
    // Call this after Write, so that the files exist when the Runtime is built. The caller's local
    // pointer is destroyed before the fixture's destructor deletes the folder.
    std::unique_ptr<Runtime> Start() {
        RuntimeOptions options;
        options.assetsDir = dir_;
        return std::make_unique<Runtime>(options);
    }
    std::filesystem::path dir_;
};

TEST_F(PhysicsSettingsTest, AppliesGravityTriggersAndIgnoredPairs) {
    Write(
        "Physics.json",
        R"({"gravity": [0, -20, 0], "queriesHitTriggers": false, "ignoreLayerCollisions": [["Cat", "ThroughWall"]]})");
    auto runtime = Start();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    // Only the listed pair is ignored; layer 8 still collides with itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_TRUE(Physics::gravity() == Vector3(0, -20, 0));
    EXPECT_EQ(runtime->log().Count("Physics"), 0);
}

TEST_F(PhysicsSettingsTest, UnknownLayerIsNamedAndTheRestApplies) {
    // The bad pair comes first, so the good one applies only if loading carries on past the error.
    Write("Physics.json", R"({"ignoreLayerCollisions": [["Cat", "Lava"], ["Cat", "ThroughWall"]]})");
    auto runtime = Start();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(
        runtime->log().Contains("Physics.json: ignoreLayerCollisions[0] names the unknown layer 'Lava'"));
}

TEST_F(PhysicsSettingsTest, MalformedFileIsReportedAndDefaultsHold) {
    // The pair is valid here and still must not apply: a value of the wrong type drops the whole
    // file, while an unknown layer name costs only its own entry.
    Write("Physics.json", R"({"gravity": "down", "ignoreLayerCollisions": [["Cat", "ThroughWall"]]})");
    auto runtime = Start();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::gravity() == Vector3(0, -9.81f, 0));
    EXPECT_TRUE(runtime->log().Contains("\"gravity\" must be an array of three numbers"));
    EXPECT_TRUE(runtime->log().Contains("Physics.json"));
}

TEST_F(PhysicsSettingsTest, MissingFileIsAWarningAndEverythingCollides) {
    auto runtime = Start();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(runtime->log().Contains("no settings/Physics.json"));
}

TEST_F(PhysicsSettingsTest, LayerNumbersOutOfRangeAreRefused) {
    auto runtime = Start();
    // One number out of range refuses the call, and the valid layer 3 keeps its collisions.
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(runtime->log().Contains("layers are numbered 0 to 31 (got 3 and 40)"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
}

}  // namespace
