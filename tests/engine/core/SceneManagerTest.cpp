// Scene switching at the end of the frame, held-back activation, persistent objects.
#include <gtest/gtest.h>

#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Filled by Marker instances that the scene builders create, out of a test's reach. It outlives
// each test, so the fixture constructor empties it; otherwise old entries would break exact
// comparisons.
std::vector<std::string> gEvents;

class Marker : public Component {
public:
    void Awake() override { gEvents.push_back(name() + ".Awake"); }
    void OnDisable() override { gEvents.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(name() + ".OnDestroy"); }
};

class SceneManagerTest : public testsupport::RuntimeFixture {
protected:
    SceneManagerTest() {
        gEvents.clear();
        // Registering only stores the lambda; the object appears when the scene loads. The last
        // argument is the build index, so LoadScene(1) means "Level1".
        SceneManager::RegisterSceneBuilder(
            "Loading", [] { GameObject::Create("loader")->AddComponent<Marker>(); }, 0);
        SceneManager::RegisterSceneBuilder(
            "Level1", [] { GameObject::Create("level1")->AddComponent<Marker>(); }, 1);
    }
};

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameAndLogsActivation) {
    ASSERT_TRUE(SceneManager::LoadScene("Loading"));
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    Step();
    EXPECT_NE(GameObject::Find("loader"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_TRUE(log().Contains("[Scene] Loading activated (build index 0)"));
    ASSERT_TRUE(SceneManager::LoadScene(1));
    Step();
    // The log covers both loads. The old scene is disabled and destroyed before the new one wakes,
    // so level1 never coexists with a live loader.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"loader.Awake", "loader.OnDisable", "loader.OnDestroy",
                                                 "level1.Awake"}));
}

TEST_F(SceneManagerTest, AsyncLoadHeldBackUntilReleased) {
    SceneManager::LoadScene("Loading");
    Step();
    auto op = SceneManager::LoadSceneAsync("Level1");
    ASSERT_NE(op, nullptr);
    // Must be set before the next frame runs, or the load could activate at once. While held,
    // progress stops at 0.9 and the old scene stays active.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.Subscribe([&] { ++completed; });
    RunFor(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveLoads) {
    SceneManager::LoadScene("Loading");
    Step();
    GameObject* keep = GameObject::Create("keep");
    GameObject* child = GameObject::Create("child", keep->transform());
    Object::DontDestroyOnLoad(keep);
    GameObject* dropped = GameObject::Create("dropped");
    // Taken before the load because the raw pointer to "dropped" can't be tested afterwards, while
    // a Ref turns false. The child was never marked itself: it survives through its parent.
    Ref<GameObject> keepRef(keep), childRef(child), droppedRef(dropped);
    SceneManager::LoadScene("Level1");
    Step();
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_TRUE(keep->scene()->isPersistent());
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithAMessage) {
    EXPECT_FALSE(SceneManager::LoadScene("NoSuchLevel"));
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    EXPECT_TRUE(log().Contains("NoSuchLevel"));
    EXPECT_TRUE(log().Contains("42"));
}

TEST(StaticRegistryTest, EveryNewRuntimeResetsRegisteredStatics) {
    static int counter = 0;
    // A static initialiser registers the reset once. The Runtime constructor runs it, so counter
    // goes 0 to 7, then 99 back to 7.
    static const bool registered = StaticRegistry::Add([] { counter = 7; });
    (void)registered;
    {
        Runtime rt;
        EXPECT_EQ(counter, 7);
        counter = 99;
    }
    Runtime rt2;
    EXPECT_EQ(counter, 7);
}

}  // namespace
