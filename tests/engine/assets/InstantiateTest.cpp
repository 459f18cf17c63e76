// Instantiate: prefab instances and copies of live objects, created whole before any Awake.
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"

namespace assetstest {
namespace {

using namespace engine;

// Spawns prefabs and copies live objects through Instantiate, then checks names, poses, where
// references lead and what was set by the time of Awake. The prefab tests get their handles from
// Resources::LoadPrefab, while the copy tests start from a hierarchy that CopyTest builds by hand.
// Both compare a probe's seenInAwake with what Describe gives later: if they are equal, no
// described field was filled in after Awake.
class InstantiateTest : public AssetsFixture {};

TEST_F(InstantiateTest, PrefabInstancesAreNamedAsClonesAndPointIntoThemselves) {
    Prefab guard = Resources::LoadPrefab("Guard");
    ASSERT_TRUE(guard);
    GameObject* first = Instantiate(guard);
    GameObject* second = Instantiate(guard, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name(), "Guard(Clone)");
    EXPECT_EQ(first->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(second->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(second->transform()->rotation(), Quaternion::Euler(0, 90, 0));

    // With two instances alive, a reference that led into the wrong one would show up here.
    for (GameObject* instance : {first, second}) {
        TestProbe* probe = instance->GetComponent<TestProbe>();
        GameObject* model = instance->transform()->Find("Model")->gameObject();
        EXPECT_EQ(probe->target.Get(), model);
        EXPECT_EQ(probe->peer.Get(), model->GetComponent<TestProbe>());
        EXPECT_EQ(model->GetComponent<TestProbe>()->target.Get(), instance);
        EXPECT_EQ(probe->seenInAwake, probe->Describe());
        EXPECT_TRUE(probe->hasAwoken());
    }
    EXPECT_EQ(Resources::LoadPrefab("Guard"), guard);  // parsed once, shared
}

TEST_F(InstantiateTest, AVariantOverridesItsBasePrefabWithinItself) {
    GameObject* variant = Instantiate(Resources::LoadPrefab("GuardVariant"));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->name(), "Guard Variant(Clone)");
    // The children are Model, Eyes and Hat, with Hat last.
    ASSERT_EQ(variant->transform()->childCount(), 3);
    EXPECT_EQ(variant->transform()->GetChild(2)->gameObject()->name(), "Hat");
    TestProbe* model = variant->transform()->Find("Model")->gameObject()->GetComponent<TestProbe>();
    // In a plain Guard the model's target is the instance root; the variant points it at Eyes, and
    // that must be the Eyes of this instance.
    EXPECT_EQ(model->target.Get(), variant->transform()->Find("Eyes")->gameObject());
    EXPECT_FLOAT_EQ(model->speed, 2.5f);  // the base prefab's value
}

TEST_F(InstantiateTest, UnderAParentThePrefabPoseIsLocal) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* eyesOwner = Instantiate(Resources::LoadPrefab("Guard"), holder->transform());
    ASSERT_NE(eyesOwner, nullptr);
    EXPECT_EQ(eyesOwner->transform()->parent(), holder->transform());
    // Holder's x of 10 is added to the local pose of the prefab. Had the prefab's pose been kept
    // as a world pose, Eyes would be at x = 0.
    EXPECT_EQ(eyesOwner->transform()->Find("Eyes")->position(), Vector3(10, 1.5f, 0));
}

TEST_F(InstantiateTest, ConfigurableCloneSuffix) {
    SetCloneNameSuffix(" (Clone)");
    EXPECT_EQ(Instantiate(Resources::LoadPrefab("Bullet"))->name(), "Bullet (Clone)");
}

TEST_F(InstantiateTest, MissingPrefabIsANullHandleLoggedOnce) {
    Prefab missing = Resources::LoadPrefab("Nope");
    EXPECT_FALSE(missing);
    // The second request for the same missing name gives a null handle again but adds no second
    // message, so the count below stays 1.
    EXPECT_FALSE(Resources::LoadPrefab("Nope"));
    EXPECT_EQ(log().Count(AssetPaths(
                  "Resources: cannot load prefab asset 'Nope': assets/prefabs/Nope.json: file not found")),
              1);
    EXPECT_EQ(Instantiate(missing), nullptr);
    EXPECT_TRUE(log().Contains("Instantiate: the prefab is null"));
}

TEST_F(InstantiateTest, APrefabMayNameItselfInAFieldButNotContainItself) {
    Prefab spawner = Resources::LoadPrefab("Spawner");
    ASSERT_TRUE(spawner);
    GameObject* instance = Instantiate(spawner);
    // A field that names the prefab holds a handle and does not place another copy, so a prefab
    // can refer to itself without endless nesting.
    EXPECT_EQ(instance->GetComponent<TestProbe>()->bullet, spawner);

    // LoopA places LoopB, which places LoopA again. Expanding that would never end, so loading
    // refuses it and the message spells out the chain.
    EXPECT_FALSE(Resources::LoadPrefab("LoopA"));
    EXPECT_TRUE(log().Contains("it contains itself (LoopA -> LoopB -> LoopA)"));
}

// A live hierarchy with references inside it and to an object outside it.
class CopyTest : public AssetsFixture {
protected:
    // Original has the children Child, with two probes, and Hidden, which is inactive. Its own
    // probe refers to objects inside the hierarchy, to Outside and to Original itself, so a copy
    // has to decide for each reference whether to redirect it.
    CopyTest() {
        outside = GameObject::Create("Outside");
        outsideProbe = outside->AddComponent<TestProbe>();
        original = GameObject::Create("Original");
        original->transform()->SetPosition(Vector3(5, 0, 0));
        original->transform()->SetLocalScale(Vector3(2, 2, 2));
        child = GameObject::Create("Child", original->transform());
        firstOnChild = child->AddComponent<TestProbe>();
        secondOnChild = child->AddComponent<TestProbe>();
        // The counts tell the two probes on Child apart after copying.
        firstOnChild->count = 1;
        secondOnChild->count = 2;
        GameObject* hidden = GameObject::Create("Hidden", original->transform());
        hidden->SetActive(false);

        probe = original->AddComponent<TestProbe>();
        probe->label = "copied";
        probe->mode = ProbeMode::yoyo;
        probe->target = child;
        probe->peer = secondOnChild;
        probe->point = outside->transform();
        probe->list = {child, outside, original};
        // A persistent call names its component type and method as text, and just the object is a
        // reference that a copy can redirect.
        probe->onHit.AddPersistentCall({child, "TestProbe", "Ping"});
        probe->onHit.AddPersistentCall({outside, "TestProbe", "Ping"});
        probe->SetEnabled(false);
    }

    GameObject* outside;
    TestProbe* outsideProbe;
    GameObject* original;
    GameObject* child;
    TestProbe* firstOnChild;
    TestProbe* secondOnChild;
    TestProbe* probe;
};

TEST_F(CopyTest, ReferencesInsideFollowTheCopyAndReferencesOutsideStay) {
    // Drops what was recorded before the copy, so the order checked below comes from Instantiate
    // alone.
    AwakeOrder().clear();
    GameObject* copy = Instantiate(original);
    // The last log line is shown on failure; the test for an empty log is needed because back() on
    // an empty vector is undefined.
    ASSERT_NE(copy, nullptr) << (log().Captured().empty() ? "" : log().Captured().back().text);
    EXPECT_EQ(copy->name(), "Original(Clone)");
    GameObject* copiedChild = copy->transform()->Find("Child")->gameObject();
    std::vector<TestProbe*> childProbes = copiedChild->GetComponents<TestProbe>();
    ASSERT_EQ(childProbes.size(), 2u);
    EXPECT_EQ(childProbes[1]->count, 2);

    TestProbe* copied = copy->GetComponent<TestProbe>();
    EXPECT_EQ(copied->label, "copied");
    EXPECT_EQ(copied->mode, ProbeMode::yoyo);
    EXPECT_EQ(copied->target.Get(), copiedChild);
    EXPECT_EQ(copied->peer.Get(), childProbes[1]);  // the second of two probes, not the first
    EXPECT_EQ(copied->point.Get(), outside->transform());
    ASSERT_EQ(copied->list.size(), 3u);
    EXPECT_EQ(copied->list[0].Get(), copiedChild);
    EXPECT_EQ(copied->list[1].Get(), outside);
    EXPECT_EQ(copied->list[2].Get(), copy);
    EXPECT_FALSE(copied->enabled());
    EXPECT_FALSE(copy->transform()->Find("Hidden")->gameObject()->activeSelf());
    EXPECT_EQ(copied->seenInAwake, copied->Describe());
    // Parents first; a disabled component is awoken too, as its object is active.
    EXPECT_EQ(AwakeOrder(), (std::vector<std::string>{"Original(Clone)", "Child", "Child"}));

    // The call to Child goes to the first TestProbe of the copied child, as a call carries a type
    // and no index. The original's count of 0 shows that the target was redirected, while Outside
    // is still called itself.
    copied->onHit.Invoke();
    EXPECT_EQ(childProbes[0]->pings, 1);
    EXPECT_EQ(firstOnChild->pings, 0);
    EXPECT_EQ(outsideProbe->pings, 1);

    // The original is untouched.
    EXPECT_EQ(probe->target.Get(), child);
    EXPECT_EQ(original->transform()->childCount(), 2);
}

TEST_F(CopyTest, WithoutAParentTheCopyKeepsTheWorldPoseAndUnderOneTheLocalPose) {
    GameObject* copy = Instantiate(original);
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));

    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(0, 0, 7));
    GameObject* placed = Instantiate(original, holder->transform());
    // The local position (5, 0, 0) under a holder at (0, 0, 7) gives (5, 0, 7).
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 0, 7));

    // Given a component, Instantiate copies its whole object and returns the matching component.
    // The count of 2 proves it is the second probe and not simply the first of that type.
    TestProbe* copiedProbe = Instantiate(secondOnChild);
    ASSERT_NE(copiedProbe, nullptr);
    EXPECT_EQ(copiedProbe->count, 2);
    EXPECT_EQ(copiedProbe->gameObject()->name(), "Child(Clone)");
}

class Unregistered : public Component {};

TEST_F(CopyTest, UnregisteredComponentsAreLeftOutWithAWarning) {
    child->AddComponent<Unregistered>();
    GameObject* copy = Instantiate(original);
    EXPECT_EQ(copy->transform()->Find("Child")->gameObject()->GetComponent<Unregistered>(), nullptr);
    // The class sits in an unnamed namespace, but the message is expected to name it without that
    // part.
    EXPECT_TRUE(log().Contains("Instantiate: 'Child' has a assetstest::Unregistered component"));
}

}  // namespace
}  // namespace assetstest
