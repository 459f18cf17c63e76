// The render and audio components are registered with every field, and their asset fields read
// asset names from scene documents.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/TempAssetsFixture.h"

using namespace engine;

namespace {

// Two tests exercise the component registry: one looks up types and fields by name, the other
// loads real asset documents through the registered readers. ReadField follows a type name to its
// ComponentTypeInfo, then a field name to its FieldInfo, and calls that field's read function on a
// live component. The asset documents are written into the fixture's temporary folder before a
// field names them.
class RegistrationTest : public testsupport::TempAssetsFixture {
protected:
    // Reads `value` into the named field of `component` the way a scene document does.
    bool ReadField(Component& component, const std::string& type, const std::string& field,
                   const nlohmann::json& value, std::string& error) {
        // The type name is not checked against the component passed in, so the caller has to keep
        // the two matched. A failed lookup gives false and a message telling which stage failed.
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        if (!info) return (error = "type not registered"), false;
        const FieldInfo* f = info->FindField(field);
        if (!f) return (error = "field not registered"), false;
        // Each read gets a fresh context, so no state passes through it from one field to the
        // next.
        LoadContext context;
        return f->read(component, value, context, error);
    }
};

TEST_F(RegistrationTest, EveryComponentAndFieldIsRegistered) {
    // The check runs one way: a listed field that is not registered fails, but a registered field
    // missing from this table goes unnoticed. AudioListener lists no fields, so only its type is
    // checked.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Camera",
         {"fieldOfView", "orthographic", "orthographicSize", "nearClipPlane", "farClipPlane", "depth",
          "clearFlags", "backgroundColor", "cullingMask", "targetTexture"}},
        {"MeshFilter", {"mesh"}},
        {"MeshRenderer", {"material", "castShadows", "receiveShadows", "sortingOrder"}},
        {"LineRenderer",
         {"material", "positions", "useWorldSpace", "loop", "startWidth", "endWidth", "widthMultiplier",
          "startColor", "endColor"}},
        {"TrailRenderer",
         {"material", "time", "emitting", "minVertexDistance", "autodestruct", "startWidth", "endWidth",
          "widthMultiplier", "startColor", "endColor"}},
        {"ParticleSystem",
         {"duration", "loop", "playOnAwake", "startDelay", "startLifetime", "startSpeed", "startSize",
          "startColor", "rateOverTime", "burstCount", "maxParticles", "useUnscaledTime"}},
        {"AudioSource", {"clip", "volume", "pitch", "loop", "mute", "playOnAwake"}},
        {"AudioListener", {}},
    };
    for (const auto& [type, fields] : expected) {
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        // An assertion, because info is dereferenced next; the field checks only expect, so one
        // run reports every missing field of a type.
        ASSERT_TRUE(info) << type;
        EXPECT_TRUE(info->create) << type;
        for (const std::string& field : fields)
            EXPECT_TRUE(info->FindField(field)) << type << "." << field;
    }
}

TEST_F(RegistrationTest, AssetFieldsLoadByNameAndNameWhatIsMissing) {
    Write("materials/Belt.json", R"({"color": [0, 1, 0]})");
    Write("meshes/Box.json", R"({"primitive": "Cube"})");
    Write("sounds/Click.json", R"({"tone": {"frequency": 880, "duration": 0.1}})");
    Write("rendertextures/Capture.json", R"({"width": 64, "height": 32})");
    GameObject* go = GameObject::Create("Thing");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto* filter = go->AddComponent<MeshFilter>();
    auto* source = go->AddComponent<AudioSource>();
    auto* camera = go->AddComponent<Camera>();
    std::string error;
    ASSERT_TRUE(ReadField(*renderer, "MeshRenderer", "material", {{"asset", "Belt"}}, error)) << error;
    EXPECT_EQ(renderer->sharedMaterial, Resources::Load<Material>("Belt"));
    ASSERT_TRUE(ReadField(*filter, "MeshFilter", "mesh", {{"asset", "Box"}}, error)) << error;
    // 24 is 6 faces with 4 vertices each: the cube's faces do not share its 8 corners.
    EXPECT_EQ(filter->sharedMesh->vertexCount(), 24);
    ASSERT_TRUE(ReadField(*source, "AudioSource", "clip", {{"asset", "Click"}}, error)) << error;
    EXPECT_FLOAT_EQ(source->clip->length(), 0.1f);
    ASSERT_TRUE(ReadField(*camera, "Camera", "targetTexture", {{"asset", "Capture"}}, error)) << error;
    // The fixture's screen is 1000 wide, so 64 can only come from the texture.
    EXPECT_EQ(camera->pixelWidth(), 64);
    // An enum field takes the value's name as a plain string, not an object with an asset key.
    ASSERT_TRUE(ReadField(*camera, "Camera", "clearFlags", "SolidColor", error)) << error;
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);

    EXPECT_FALSE(ReadField(*renderer, "MeshRenderer", "material", {{"asset", "Nope"}}, error));
    EXPECT_NE(error.find(AssetPaths("assets/materials/Nope.json")), std::string::npos) << error;
}

}  // namespace
