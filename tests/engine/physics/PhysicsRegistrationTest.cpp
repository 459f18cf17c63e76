// Physics components in documents: fields by name, constraints as names or lists, and a loaded
// body that behaves like one built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraintsCodec.h"
#include "engine/physics/SphereCollider.h"
#include "support/RuntimeFixture.h"
#include "support/WrittenJson.h"

using namespace engine;

namespace {

std::filesystem::path PrefabFolder() {
    // mkdtemp overwrites the six trailing X characters in place with a unique suffix, so the
    // template has to live in a writable std::string, and the X's have to stay at its end.
    std::string pattern = (std::filesystem::temp_directory_path() / "physics-prefabs-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "settings");
    std::ofstream(dir / "settings" / "Physics.json") << "{}";
    // The sizes are picked for the ray checks below. The box is 1 high and centred at y = 0.5, so
    // it spans y = 0 to 1, and the capsule of radius 0.2 sits at y = 2, so its top is at 2.2. The
    // trigger sphere of radius 2 reaches above the box, where a ray that counted triggers would
    // meet it first.
    std::ofstream(dir / "prefabs" / "Crate.json") << R"({
      "name": "Crate",
      "components": [
        {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "useGravity": false,
                                         "constraints": ["FreezePositionY", "FreezeRotation"]}},
        {"type": "BoxCollider", "fields": {"size": [2, 1, 1], "center": [0, 0.5, 0]}}
      ],
      "children": [
        {"name": "Sensor", "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]},
        {"name": "Handle", "transform": {"position": [0, 2, 0]},
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": 2}}]}
      ]
    })";
    return dir;
}

class PhysicsRegistrationTest : public testsupport::RuntimeFixture {
protected:
    // Options() has to be static because it runs before the base class and this object's members
    // exist.
    PhysicsRegistrationTest() : RuntimeFixture(Options()) {}
    // This body runs before the base destructor, so runtime() can still be asked for the folder to
    // delete.
    ~PhysicsRegistrationTest() override { std::filesystem::remove_all(runtime().assetsDir()); }
    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.assetsDir = PrefabFolder();
        return options;
    }
};

TEST_F(PhysicsRegistrationTest, PrefabFieldsReachTheComponents) {
    GameObject* crate = Instantiate(Resources::LoadPrefab("Crate"), Vector3::zero, Quaternion::identity);
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->size() == Vector3(2, 1, 1));
    auto* sensor = crate->transform()->Find("Sensor")->gameObject()->GetComponent<SphereCollider>();
    EXPECT_TRUE(sensor->isTrigger());
    EXPECT_EQ(sensor->radius(), 2.0f);
    auto* handle = crate->transform()->Find("Handle")->gameObject()->GetComponent<CapsuleCollider>();
    EXPECT_EQ(handle->direction(), 2);
    // Handle has no Rigidbody of its own, so its collider must have found the one on its parent.
    EXPECT_EQ(handle->attachedRigidbody(), rb);

    // The loaded shapes are in the world: the box's top is at 1, the handle lies along Z at y = 2.
    RaycastHit hit;
    // Straight down from y = 10 onto the handle's top at 2.2 gives a distance of 7.8.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, handle);
    EXPECT_NEAR(hit.distance, 7.8f, 1e-5f);
    // At x = 0.8 the ray passes the handle, which reaches only 0.2 to the side, but is still over
    // the box, whose half width is 1. The box's top at y = 1 gives 9. Without Ignore the sensor's
    // surface, at about y = 1.83 here, would be hit first.
    ASSERT_TRUE(Physics::Raycast({0.8f, 10, 0}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
}

TEST(RigidbodyConstraintsCodecTest, NamesListsAndNumbers) {
    LoadContext context;
    auto read = [&](const nlohmann::json& value, RigidbodyConstraints& out, std::string& error) {
        return FieldCodec<RigidbodyConstraints>::Read(out, value, context, error);
    };
    using RC = RigidbodyConstraints;
    RC out = RC::None;
    std::string error;
    ASSERT_TRUE(read("FreezeRotation", out, error));
    EXPECT_EQ(out, RC::FreezeRotation);
    // The same variable still holds FreezeRotation from the read before, so an exact match here
    // shows that a read replaces the old value and does not add to it.
    ASSERT_TRUE(read(nlohmann::json::array({"FreezePositionX", "FreezeRotationY"}), out, error));
    EXPECT_EQ(out, RC::FreezePositionX | RC::FreezeRotationY);
    // A number is taken as the combined flags, here the same value as the two names joined.
    ASSERT_TRUE(read(116, out, error));
    EXPECT_EQ(out, RC::FreezePositionY | RC::FreezeRotation);
    EXPECT_FALSE(read("FreezeEverything", out, error));
    EXPECT_NE(error.find("FreezeEverything"), std::string::npos);
    // Being a number is not enough: 1 is refused.
    EXPECT_FALSE(read(1, out, error));

    SaveContext save;
    EXPECT_EQ(testsupport::Written<RC>(RC::FreezeAll, save), "FreezeAll");
    // A combination without a name of its own becomes a list. FreezeRotation stays one entry and
    // comes first whatever the operand order, and JSON arrays compare in order, so a change in the
    // writing order fails here.
    EXPECT_EQ(testsupport::Written<RC>(RC::FreezePositionY | RC::FreezeRotation, save),
              nlohmann::json::array({"FreezeRotation", "FreezePositionY"}));
}

}  // namespace
