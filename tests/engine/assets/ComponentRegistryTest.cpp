// The component registry: names, duplicate names, inherited fields and base-typed references,
// and the hook through which UI objects are created.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AssetsFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/assets/UiTransformHooks.h"

namespace assetstest {
namespace {

using namespace engine;

// Checks how the registry names component types, finds them and relates them to their bases, and
// how the scene loader relies on it. Most tests first ask the registry directly, then write a
// small scene into the fixture's assets folder, load it and look at the objects or the logged
// message. The UI test swaps the process-wide transform hooks for its own, so its fixture has to
// put the old ones back.
TEST(ComponentRegistryNamesTest, JsonNamesAreUnqualifiedTypeNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"game::CatMovement", "CatMovement"},
        {"CatMovement", "CatMovement"},
        {"::game::ui::ManagerUI", "ManagerUI"},
        {"game::Pool<game::Bullet>", "Pool<game::Bullet>"},
    };
    // Only qualifiers ahead of the template arguments are cut: "game::Pool<game::Bullet>" keeps
    // its inner "game::". Cutting at the last "::" would leave "Bullet>".
    for (const auto& [spelled, expected] : cases)
        EXPECT_EQ(detail::UnqualifiedTypeName(spelled), expected);
    // Without this check the next line would also pass if both lookups returned null.
    ASSERT_NE(ComponentRegistry::Find("TestProbe"), nullptr);
    EXPECT_EQ(ComponentRegistry::Find<TestProbe>(), ComponentRegistry::Find("TestProbe"));
}

// These types exist only to clash over the name "Twin". Nothing here removes that name again, so
// it should not be used for a real probe.
class FirstTwin : public Component {};
class SecondTwin : public Component {};

class ComponentRegistryTest : public AssetsFixture {};

TEST_F(ComponentRegistryTest, TwoTypesUnderOneNameAreReportedAndTheNameIsRefused) {
    ComponentRegistry::Define("Twin", typeid(FirstTwin));
    ComponentRegistry::Define("Twin", typeid(SecondTwin));
    EXPECT_TRUE(ComponentRegistry::IsAmbiguous("Twin"));
    EXPECT_EQ(ComponentRegistry::Find("Twin"), nullptr);
    bool reported = false;
    // The list may hold other problems too, so the test searches it for this one instead of
    // expecting a single entry.
    for (const std::string& problem : ComponentRegistry::Problems())
        reported = reported || problem.find(
                                   "component name 'Twin' is registered by two types: "
                                   "assetstest::FirstTwin and assetstest::SecondTwin") != std::string::npos;
    EXPECT_TRUE(reported);

    WriteAsset("scenes/Twins.json", R"({"objects": [{"name": "A", "components": [{"type": "Twin"}]}]})");
    EXPECT_FALSE(SceneManager::LoadScene("Twins"));
    EXPECT_TRUE(log().Contains("object 'A': component type name 'Twin' is registered by two C++ types"));
}

TEST_F(ComponentRegistryTest, DerivedTypesInheritFieldsAndFitReferencesTypedByTheirBase) {
    const ComponentTypeInfo* derived = ComponentRegistry::Find("DerivedProbe");
    ASSERT_NE(derived, nullptr);
    EXPECT_NE(derived->FindField("baseValue"), nullptr);
    EXPECT_TRUE(derived->DerivesFrom(*ComponentRegistry::Find("ProbeBase")));
    EXPECT_FALSE(derived->DerivesFrom(*ComponentRegistry::Find("TestProbe")));

    // B carries a TestProbe ahead of its DerivedProbe, so the reference must be matched by type:
    // taking the first component would be wrong. The field is typed ProbeBase, and only
    // DerivedProbe fits it.
    WriteAsset("scenes/Derived.json", R"({"objects": [
        {"name": "A", "components": [{"type": "TestProbe"}, {"type": "DerivedProbe",
            "fields": {"baseValue": 4, "ownValue": 5, "sibling": {"ref": "B"}}}]},
        {"name": "B", "components": [{"type": "TestProbe"}, {"type": "DerivedProbe"}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Derived"));
    Step();
    DerivedProbe* a = GameObject::Find("A")->GetComponent<DerivedProbe>();
    EXPECT_EQ(a->baseValue, 4);
    EXPECT_EQ(a->ownValue, 5);
    EXPECT_EQ(a->sibling.Get(), GameObject::Find("B")->GetComponent<DerivedProbe>());

    // "." is the object itself. It has no TestProbe either, but the message is about the type,
    // which cannot fit whatever the object holds.
    WriteAsset("scenes/Derived.json", R"({"objects": [{"name": "A", "components": [{"type": "DerivedProbe",
        "fields": {"sibling": {"ref": ".", "component": "TestProbe"}}}]}]})");
    EXPECT_FALSE(SceneManager::LoadScene("Derived"));
    EXPECT_TRUE(log().Contains("field 'sibling': a TestProbe is not a ProbeBase"));
}

TEST_F(ComponentRegistryTest, AddByNameCreatesRegisteredTypesOnly) {
    GameObject* object = GameObject::Create("Holder");
    Component* added = ComponentRegistry::AddByName(object, "TestProbe");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(object->GetComponent<TestProbe>(), added);
    // No Step has run: the component wakes inside AddByName.
    EXPECT_TRUE(added->hasAwoken());
    EXPECT_EQ(ComponentRegistry::AddByName(object, "NoSuchThing"), nullptr);
}

// Stands in for the UI layer: objects with "rectTransform" go through the registered hooks.
class UiHooksTest : public AssetsFixture {
protected:
    UiHooksTest() : saved_(GetUiTransformHooks()) {}
    // The hooks set by a test capture its local variables by reference, so they must not stay in
    // place after it.
    ~UiHooksTest() override { SetUiTransformHooks(saved_); }

    UiTransformHooks saved_;
};

TEST_F(UiHooksTest, RectTransformsAreCheckedAndAppliedThroughTheHooks) {
    std::vector<std::string> created;
    std::vector<float> applied;
    SetUiTransformHooks({
        .create =
            [&](std::string name, Transform* parent) {
                // Recorded first, because the next line moves the name away.
                created.push_back(name);
                return GameObject::Create(std::move(name), parent);
            },
        .read =
            [&](Transform* transform, const nlohmann::json& value, std::string& error) {
                if (!value.contains("width")) {
                    error = "width is missing";
                    return false;
                }
                // A null transform means the value is only being checked. Recording just the calls
                // with a transform gives one entry per object, however often the value was checked
                // before.
                if (transform) applied.push_back(value["width"].get<float>());
                return true;
            },
        .write = nullptr,
    });
    WriteAsset("scenes/Ui.json", R"({"objects": [{"name": "Canvas", "rectTransform": {"width": 1080},
        "children": [{"name": "Button", "rectTransform": {"width": 200}}, {"name": "Plain"}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Ui"));
    Step();
    // "Plain" has no "rectTransform", so it is created without the hook.
    EXPECT_EQ(created, (std::vector<std::string>{"Canvas", "Button"}));
    EXPECT_EQ(applied, (std::vector<float>{1080, 200}));

    // The empty object makes the read hook fail. Its own words, "width is missing", come out
    // behind the file, the object and the key.
    WriteAsset("scenes/Ui.json", R"({"objects": [{"name": "Canvas", "rectTransform": {}}]})");
    EXPECT_FALSE(SceneManager::LoadScene("Ui"));
    EXPECT_TRUE(log().Contains("assets/scenes/Ui.json: object 'Canvas', rectTransform: width is missing"));

    // The same file is loaded again, now without hooks, so the complaint is about the absent UI
    // layer and no longer about the width.
    SetUiTransformHooks({});
    EXPECT_FALSE(SceneManager::LoadScene("Ui"));
    EXPECT_TRUE(log().Contains("\"rectTransform\" needs the UI layer"));
}

}  // namespace
}  // namespace assetstest
