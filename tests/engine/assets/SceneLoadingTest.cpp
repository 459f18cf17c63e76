// JSON scenes: fields of every kind, references by path, index, component and self, placed
// prefabs with overrides, Awake after everything is set, build indices, rejected scenes.
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/JsonSceneSource.h"

namespace assetstest {
namespace {

using namespace engine;

// Loads JSON scenes through SceneManager and checks the objects, references, events and build
// indices that result. LoadScene tells at once whether a scene is accepted, and the tests call
// Step before they look at the new scene; LoadLevel wraps that order for the scene most of them
// share. ProbeAt then looks up a probe by path and gives null if the object or its probe is
// missing. Tests of unusual scenes write or remove asset files before they load.
TestProbe* ProbeAt(std::string_view path) {
    GameObject* object = GameObject::Find(path);
    return object ? object->GetComponent<TestProbe>() : nullptr;
}

class SceneLoadingTest : public AssetsFixture {
protected:
    // A fatal assertion leaves just this helper, so the calling test goes on after a failed load.
    // That is why tests check the pointers they look up before using them.
    void LoadLevel() {
        ASSERT_TRUE(SceneManager::LoadScene("Level"));
        Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Level");
    }
};

TEST_F(SceneLoadingTest, FieldsAndReferencesOfTheSceneAreSet) {
    LoadLevel();
    TestProbe* manager = ProbeAt("Level/Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->count, 3);
    EXPECT_FLOAT_EQ(manager->speed, 1.5f);
    EXPECT_TRUE(manager->flag);
    EXPECT_EQ(manager->label, "manager");
    EXPECT_EQ(manager->mode, ProbeMode::lookAround);
    EXPECT_EQ(manager->offset, Vector3(1, 2, 3));
    EXPECT_EQ(manager->turn, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(manager->tint, Color(1, 128 / 255.0f, 0, 1));
    // Layers 11 and 10 give 2048 + 1024 = 3072.
    EXPECT_EQ(manager->mask.value, (1 << 11) | (1 << 10));
    EXPECT_EQ(manager->numbers, (std::vector<int>{1, 2, 3}));

    // By index: the second of two children named "Wall".
    GameObject* walls = GameObject::Find("Level/Walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(manager->target.Get(), walls->transform()->GetChild(1)->gameObject());
    EXPECT_EQ(manager->target->transform()->position(), Vector3(0, 0, 10));
    // To a component inside a placed prefab, through the instance's name.
    EXPECT_EQ(manager->peer.Get(), ProbeAt("Level/Guard A/Model"));
    // "." is the object that owns the field.
    EXPECT_EQ(manager->point.Get(), manager->transform());
    // The list keeps an empty reference as a null entry in its place, so Guard B stays at index 2
    // and does not move up.
    ASSERT_EQ(manager->list.size(), 3u);
    EXPECT_EQ(manager->list[0].Get(), walls->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(manager->list[1].Get(), nullptr);
    EXPECT_EQ(manager->list[2]->name(), "Guard B");

    GameObject* root = GameObject::Find("Second Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "WinChecker");
    EXPECT_EQ(walls->transform()->GetChild(0)->gameObject()->layer(), LayerMask::NameToLayer("Wall"));
}

TEST_F(SceneLoadingTest, PlacedPrefabsResolveTheirOwnReferencesAndTakeOverrides) {
    LoadLevel();
    GameObject* guard = GameObject::Find("Level/Guard A");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->tag(), "Police");
    EXPECT_EQ(guard->layer(), LayerMask::NameToLayer("Wall"));
    EXPECT_EQ(guard->transform()->localPosition(), Vector3(4, 0, 0));

    TestProbe* probe = guard->GetComponent<TestProbe>();
    ASSERT_NE(probe, nullptr);
    // An override replaces the fields it names and leaves the others alone: count changes to 11
    // while label keeps the prefab's text.
    EXPECT_EQ(probe->count, 11);       // overridden
    EXPECT_EQ(probe->label, "guard");  // from the prefab
    EXPECT_EQ(probe->mode, ProbeMode::yoyo);
    EXPECT_EQ(probe->bullet.name(), "Bullet");
    EXPECT_TRUE(probe->bullet);
    // The prefab's references point into this instance, not into the other copy of the prefab.
    EXPECT_EQ(probe->target.Get(), guard->transform()->Find("Model")->gameObject());
    EXPECT_EQ(probe->peer.Get(), ProbeAt("Level/Guard A/Model"));
    EXPECT_EQ(probe->point.Get(), guard->transform()->GetChild(1));
    // An override's references are paths of the scene that wrote it.
    ASSERT_EQ(probe->list.size(), 1u);
    EXPECT_EQ(probe->list[0]->name(), "Manager");

    TestProbe* model = ProbeAt("Level/Guard A/Model");
    EXPECT_FLOAT_EQ(model->speed, 9);       // overridden on a child
    EXPECT_EQ(model->target.Get(), guard);  // "/" is the prefab's root
    EXPECT_FALSE(guard->transform()->Find("Eyes")->gameObject()->activeSelf());

    // The other placement keeps the prefab's values and points into itself.
    GameObject* other =
        SceneManager::GetActiveScene().GetRootGameObjects()[0]->transform()->Find("Guard B")->gameObject();
    // Guard B is inactive, so it is reached from the scene's root through Transform::Find, which
    // also finds inactive children.
    EXPECT_FALSE(other->activeSelf());
    TestProbe* otherProbe = other->GetComponent<TestProbe>();
    // Guard A's override of 11 must not reach the prefab that both placements share.
    EXPECT_EQ(otherProbe->count, 0);
    EXPECT_EQ(otherProbe->target.Get(), other->transform()->Find("Model")->gameObject());
}

TEST_F(SceneLoadingTest, AwakeSeesEveryFieldAndReferenceAlreadySet) {
    LoadLevel();
    int checked = 0;
    for (TestProbe* probe : FindObjectsOfType<TestProbe>()) {
        EXPECT_EQ(probe->seenInAwake, probe->Describe()) << probe->name();
        // The text recorded in Awake must equal a description made now; a reference resolved after
        // Awake would make them differ.
        ++checked;
    }
    // The count also guards the loop, which would pass without checking anything if no probe were
    // found.
    EXPECT_EQ(checked, 3);  // Manager, Guard A and its Model; Guard B is inactive
    EXPECT_EQ(AwakeOrder(), (std::vector<std::string>{"Manager", "Guard A", "Model"}));
    // Passing true includes inactive objects, which the call above leaves out.
    for (TestProbe* probe : FindObjectsOfType<TestProbe>(true))
        if (probe->gameObject()->name() == "Guard B") {
            EXPECT_FALSE(probe->hasAwoken());
        }
}

TEST_F(SceneLoadingTest, EditorBoundEventsCallRegisteredMethodsThenCodeListeners) {
    LoadLevel();
    TestProbe* manager = ProbeAt("Level/Manager");
    std::vector<std::string> calls;
    // The listener records pings at the moment it runs. It sees 1, so the registered call had
    // already happened.
    manager->onHit.AddListener([&] { calls.push_back("listener saw " + std::to_string(manager->pings)); });
    manager->onHit.Invoke();
    EXPECT_EQ(manager->pings, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"listener saw 1"}));

    // This removes listeners added in code and keeps the calls from the scene file: pings rises to
    // 2 while `calls` stays at one entry.
    manager->onHit.RemoveAllListeners();
    manager->onHit.Invoke();
    EXPECT_EQ(manager->pings, 2);
    EXPECT_EQ(calls.size(), 1u);

    // A destroyed target is skipped.
    Object::Destroy(manager->gameObject());
    // The event is a member of the probe, which goes away with its object. Copying it before Step
    // lets the test invoke it afterwards without touching `manager`.
    PersistentEvent copy = manager->onHit;
    Step();
    copy.Invoke();
    EXPECT_FALSE(log().Contains("Exception"));
}

TEST_F(SceneLoadingTest, AnEventListenerThatThrowsIsLoggedAndTheNextOneRuns) {
    // No scene is needed, as an event works on its own.
    PersistentEvent event;
    std::vector<std::string> calls;
    event.AddListener([&] {
        calls.push_back("first");
        throw std::runtime_error("no target");
    });
    event.AddListener([&] { calls.push_back("second"); });
    // Invoke catches what a listener throws and logs its what() text, so the exception reaches
    // neither the second listener nor this test.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(log().Contains("Exception in an event listener: no target"));
}

TEST_F(SceneLoadingTest, BuildListGivesIndicesAndUnlistedScenesLoadByName) {
    // Two listed scenes have the indices 0 and 1, so 2, tried at the end, is the first one out of
    // range.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    ASSERT_TRUE(SceneManager::LoadScene(1));
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);

    ASSERT_TRUE(SceneManager::LoadScene("Unlisted"));
    Step();
    // A scene outside the build list can still be loaded by name, and its index is -1.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    EXPECT_NE(GameObject::Find("Hidden Away"), nullptr);
    EXPECT_EQ(GameObject::Find("Only"), nullptr);

    EXPECT_FALSE(SceneManager::LoadScene(2));
    EXPECT_TRUE(log().Contains("build index 2"));
}

// The bound on nesting leaves room for far deeper hierarchies than levels use.
TEST_F(SceneLoadingTest, ASceneFortyObjectsDeepLoads) {
    // The first loop opens 40 objects, each inside the children list of the one before, and the
    // second closes them. The last "]}" ends the outer list and the scene.
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < 40; ++i)
        scene += R"({"name": "C", "children": [)";
    for (int i = 0; i < 40; ++i)
        scene += "]}";
    // The file has to exist before LoadScene is called, since that call already reports whether
    // the scene is usable.
    WriteAsset("scenes/Deep.json", scene + "]}");
    ASSERT_TRUE(SceneManager::LoadScene("Deep"));
    Step();
    // The path starts with one name and the loop adds 39, which makes 40 levels.
    std::string path = "C";
    for (int i = 1; i < 40; ++i)
        path += "/C";
    EXPECT_NE(GameObject::Find(path), nullptr);
}

TEST_F(SceneLoadingTest, MalformedSceneIsRefusedAndTheCurrentSceneStays) {
    LoadLevel();
    // "Fine" is valid and comes before the bad object, so finding it later would mean that the
    // scene had been built in part.
    WriteAsset("scenes/Broken.json",
               R"({"objects": [{"name": "Fine"}, {"name": "Bad", "components": [{"type": "TestProbe",
                  "fields": {"count": "three"}}]}]})");
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Broken"), nullptr);
    // Gives a change that was wrongly queued the chance to happen before the test looks at the
    // active scene.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    EXPECT_NE(ProbeAt("Level/Manager"), nullptr);
    EXPECT_EQ(GameObject::Find("Fine"), nullptr);
    // The message leads from the file through object and component to the field, and ends with the
    // codec's own error.
    EXPECT_TRUE(log().Contains(
        AssetPaths("Scene 'Broken' couldn't be loaded: assets/scenes/Broken.json: object 'Bad', "
                   "component 'TestProbe', field 'count': expected a whole number, got \"three\"")));
}

TEST_F(SceneLoadingTest, MissingBuildListMeansNoBuildIndices) {
    // The list is removed before the source below is created, so that source never finds one.
    std::filesystem::remove(runtime().assetsDir() / "settings/Build.json");
    JsonSceneSource source;
    EXPECT_EQ(source.SceneCountInBuildSettings(), 0);
    EXPECT_EQ(source.BuildIndexOf("Level"), -1);
    EXPECT_TRUE(log().Contains(AssetPaths("assets/settings/Build.json: file not found")));
    std::string error;
    // Without a build list scenes lose their indices, but they can still be prepared by name.
    EXPECT_NE(source.Prepare("Level", error), nullptr) << error;
}

}  // namespace
}  // namespace assetstest
