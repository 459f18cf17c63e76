/*
 * Follows a singleton component through its life: made on first access, kept across scene changes,
 * defended against copies, and refused once destroyed. The tests read its statics instance and
 * singletonDestroyed directly, because that state outlives the object and must be reset by the
 * next Runtime. Frames run after a Destroy call before the effects are checked.
 */
#include "toolkit/common/PersistentLazySingleton.h"

#include <gtest/gtest.h>

#include "support/RuntimeFixture.h"

namespace {

class ScoreKeeper : public OrbToolKit::PersistentLazySingleton<ScoreKeeper> {
public:
    int score = 0;
};

// Asks for the singleton from its OnDestroy, as a late caller does while the Runtime shuts down.
class LateCaller : public engine::Component {
public:
    // Static, so the results can still be read after the component and its Runtime are gone.
    static inline int asked = 0;
    static inline bool answered = false;
    void OnDestroy() override {
        ++asked;
        answered = ScoreKeeper::Instance() != nullptr;
    }
};

constexpr const char* kDestroyedWarning =
    "[Singleton] Singleton was already destroyed by quiting game. Returning null";

class PersistentLazySingletonTest : public testsupport::RuntimeFixture {};

TEST_F(PersistentLazySingletonTest, FirstAccessCreatesOnePersistentObjectNamedAfterTheType) {
    ScoreKeeper* keeper = ScoreKeeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->gameObject()->name(), "ScoreKeeper");
    EXPECT_EQ(keeper->gameObject()->scene(), &engine::SceneManager::GetPersistentScene());
    keeper->score = 7;

    engine::SceneManager::CreateScene("Level1");
    Frames(2);
    EXPECT_EQ(ScoreKeeper::Instance(), keeper);
    EXPECT_EQ(ScoreKeeper::Instance()->score, 7);
    EXPECT_EQ(engine::FindObjectsOfType<ScoreKeeper>().size(), 1u);
}

TEST_F(PersistentLazySingletonTest, ASecondCopyDestroysItself) {
    ScoreKeeper* keeper = ScoreKeeper::Instance();
    // The copy is marked for destruction while it is being added, before a frame runs.
    ScoreKeeper* copy = engine::GameObject::Create("Copy")->AddComponent<ScoreKeeper>();
    EXPECT_TRUE(copy->IsPendingDestroy());
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<ScoreKeeper>().size(), 1u);
    EXPECT_EQ(ScoreKeeper::Instance(), keeper);
    EXPECT_FALSE(ScoreKeeper::singletonDestroyed) << "a copy going away is not the instance going away";
}

TEST_F(PersistentLazySingletonTest, AfterTheInstanceIsDestroyedAccessWarnsAndCreatesNothing) {
    engine::Object::Destroy(ScoreKeeper::Instance()->gameObject());
    Frames(1);
    EXPECT_TRUE(ScoreKeeper::singletonDestroyed);

    EXPECT_EQ(ScoreKeeper::Instance(), nullptr);
    EXPECT_EQ(log().Count(kDestroyedWarning), 1);
    EXPECT_EQ(log().Captured().back().type, engine::LogType::Warning);
    EXPECT_TRUE(engine::FindObjectsOfType<ScoreKeeper>(true).empty());
}

TEST_F(PersistentLazySingletonTest, ShutdownCreatesNoInstanceEvenIfNoneWasEverMade) {
    {
        // The inner scope ends this Runtime, and its shutdown brings about LateCaller's OnDestroy.
        // No ScoreKeeper has been requested before that.
        engine::Runtime ending;
        engine::GameObject::Create("Late")->AddComponent<LateCaller>();
    }
    // Without this count, answered would be false even if OnDestroy had not run.
    ASSERT_EQ(LateCaller::asked, 1);
    EXPECT_FALSE(LateCaller::answered);
}

TEST_F(PersistentLazySingletonTest, ANewRuntimeStartsWithoutAnInstance) {
    engine::Object::Destroy(ScoreKeeper::Instance()->gameObject());
    Frames(1);
    ASSERT_TRUE(ScoreKeeper::singletonDestroyed);
    {
        // Starting a Runtime clears both statics, so the flag left by the destroyed instance no
        // longer blocks access.
        engine::Runtime next;
        EXPECT_FALSE(ScoreKeeper::singletonDestroyed);
        EXPECT_FALSE(ScoreKeeper::instance);
        EXPECT_NE(ScoreKeeper::Instance(), nullptr);
    }
}

}  // namespace
