// Callback order across creation, activation, deactivation and destruction, and Ref semantics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Checks callback order by having components append "label.Callback" strings to gCalls and
// comparing the whole recorded list, so a missing, extra or misplaced call fails the test.
// AddProbe attaches a recording Probe with its label in place before Awake, and Take hands over
// what was recorded since the last Take and empties the list. Tests advance the engine with Step,
// whose argument is the frame length in seconds: 0.02 brings one fixed step, a first frame of
// 0.005 none. The list outlives a single test, so the fixture constructor has to clear it.
std::vector<std::string> gCalls;

class Probe : public Component {
public:
    // Read at the moment of each callback, so a changed label shows only in later entries.
    std::string label = "P";
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
};

// Overrides nothing per frame: must stay off the frame lists.
class Idle : public Component {};

class LifecycleTest : public testsupport::RuntimeFixture {
protected:
    LifecycleTest() { gCalls.clear(); }
    Probe* AddProbe(GameObject* go, std::string label) {
        // Labels are set after Awake has run, so AddComponent inside a batch keeps them right.
        ConstructionBatch batch;
        // The batch holds Awake and OnEnable back until it is destroyed on return, when the label
        // is already set. If the object is inactive, they wait longer still, until it is
        // activated.
        Probe* p = go->AddComponent<Probe>();
        p->label = std::move(label);
        return p;
    }
    std::vector<std::string> Take() {
        auto out = gCalls;
        gCalls.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FrameOrderFromCreationToDestruction) {
    GameObject* go = GameObject::Create("A");
    AddProbe(go, "A");
    EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"}));
    Step(0.02);  // exactly one fixed step
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Step(0.005);  // no fixed step due
    EXPECT_EQ(Take(), (Calls{"A.Update", "A.LateUpdate"}));
    // Only marks the object: it still gets Update and LateUpdate in the next frame, and OnDisable
    // then OnDestroy follow after those.
    Object::Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    Step(0.005);
    EXPECT_EQ(Take(), (Calls{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    Step(0.005);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveObjectIsNotAwakeUntilActivated) {
    GameObject* go = GameObject::Create("A");
    // Must come before AddProbe, or Awake and OnEnable would run as soon as the batch in there
    // closes.
    go->SetActive(false);
    AddProbe(go, "A");
    Step(0.005);
    EXPECT_TRUE(Take().empty());
    // Both callbacks run inside this call, as no Step lies between it and the check. Start still
    // waits for the next frame.
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"}));
    Step(0.005);
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    AddProbe(parent, "P");
    AddProbe(child, "C");
    Step(0.005);
    // Drops the creation and first-frame calls, so the next check sees only what the deactivation
    // caused.
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"P.OnDisable", "C.OnDisable"}));
    // The child keeps its own active flag and is inactive only through its parent, which is why
    // reactivating the parent alone brings it back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Step(0.005);
    EXPECT_TRUE(Take().empty()) << "inactive objects get no updates";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"P.OnEnable", "C.OnEnable"}));
    Step(0.005);
    // Each pass covers all objects before the next begins: both Updates come before either
    // LateUpdate, and the parent, created first, leads in both.
    EXPECT_EQ(Take(), (Calls{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}))
        << "Start ran only once";
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabledOrUpdated) {
    GameObject* go = GameObject::Create("A");
    Probe* p;
    {
        // The inner scope ends the batch after SetEnabled(false). Disabling after Awake had run
        // would be too late, as A.OnEnable would already be recorded.
        ConstructionBatch batch;
        p = go->AddComponent<Probe>();
        p->label = "A";
        p->SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Calls{"A.Awake"}));
    Step(0.005);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"A.OnEnable"}));
    Step(0.005);
    // Start was held back while the component was disabled, and comes in the first frame after it
    // is enabled.
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // Without this guard the second frame would add another Probe, and its P.Awake and
            // P.OnEnable would spoil the last check.
            if (spawned) return;
            spawned = true;
            Probe* p = gameObject()->AddComponent<Probe>();
            p->label = "late";  // Awake/OnEnable already ran with the default label
        }
    };
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Spawner>();
    Step(0.005);
    // Not even LateUpdate reaches the new component in this frame, though that pass comes after
    // the Update that added it.
    EXPECT_EQ(Take(), (Calls{"P.Awake", "P.OnEnable"}));
    Step(0.005);
    EXPECT_EQ(Take(), (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("A");
    Probe* p = AddProbe(go, "A");
    Ref<GameObject> goRef(go);
    Ref<Probe> probeRef(p);
    // A handle to the base type made from a handle to the derived one follows the same object, so
    // it must go null with it.
    Ref<Component> asBase = probeRef;
    Object::Destroy(go);
    // A pending destruction does not clear handles. Code that must know earlier has to ask
    // IsPendingDestroy.
    EXPECT_TRUE(goRef);
    EXPECT_TRUE(go->IsPendingDestroy());
    EXPECT_TRUE(p->IsPendingDestroy());
    EXPECT_EQ(probeRef.Get(), p);
    Step();
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_TRUE(probeRef == nullptr);
    EXPECT_FALSE(asBase);
    // A new object may reuse the slot; the old handle must not answer for it.
    GameObject* other = GameObject::Create("B");
    EXPECT_FALSE(goRef);
    EXPECT_NE(goRef.Get(), other);
}

TEST_F(LifecycleTest, RefFromAnEarlierRuntimeNeverResolves) {
    Ref<GameObject> stale(GameObject::Create("old"));
    {
        // While this second runtime exists, GameObject::Create makes its objects there. The fresh
        // object may sit in the same slot as the old one, so a handle compared by slot alone would
        // find the wrong object.
        Runtime second;
        GameObject* fresh = GameObject::Create("new");
        EXPECT_NE(stale.Get(), fresh);
        EXPECT_FALSE(stale);
    }
    // The handle was not cleared for good: with the inner runtime gone, its object can be reached
    // again.
    EXPECT_TRUE(stale);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    Probe* p = AddProbe(go, "A");
    Take();
    // Marked before its first frame, the component still gets Start and one whole frame before it
    // goes.
    Object::Destroy(p);
    Step(0.005);
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, DestroyingATransformAloneIsRefused) {
    GameObject* go = GameObject::Create("A");
    Object::Destroy(go->transform());
    Object::DestroyImmediate(go->transform());
    Step();
    EXPECT_EQ(GameObject::Find("A"), go);
    EXPECT_FALSE(go->transform()->IsPendingDestroy());
    // The count is 2 because the deferred and the immediate call are each refused with their own
    // message.
    EXPECT_EQ(log().Count("Destroying the transform component is not allowed: destroy 'A' instead"), 2);
}

TEST_F(LifecycleTest, DelayedDestroyUsesTheGameClock) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    // The 0.5 s count in game time: 0.45 s pass first, 2 s at time scale 0 add nothing, and the
    // last 0.1 s bring the sum to 0.55 s, past the limit.
    Object::Destroy(go, 0.5f);
    RunFor(0.45);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    RunFor(2.0);
    EXPECT_TRUE(ref) << "a paused game clock holds the destruction back";
    Time::SetTimeScale(1);
    RunFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyInsideCallbacksIsSafe) {
    // Objects that destroy each other (and themselves) while the engine walks its lists.
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // Whichever Killer updates first marks both objects, so a second one running in the
            // same frame destroys what is already marked.
            Object::Destroy(victim.Get());
            Object::Destroy(gameObject());
        }
        // Creates an object while others are being destroyed. It must survive that pass and be
        // found afterwards.
        void OnDestroy() override { GameObject::Create("made in OnDestroy"); }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Killer>()->victim = a;
    Step();
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_NE(GameObject::Find("made in OnDestroy"), nullptr);
}

TEST_F(LifecycleTest, AnObjectDestroyedAtOnceInAwakeGetsNoOnEnable) {
    struct SelfDestructs : Component {
        void Awake() override {
            gCalls.push_back("Awake");
            // The object is gone before Awake returns, so OnDestroy is recorded inside this call.
            // Touching members after it would be use of a destroyed component.
            Object::DestroyImmediate(gameObject());
        }
        void OnEnable() override { gCalls.push_back("OnEnable"); }
        void OnDestroy() override { gCalls.push_back("OnDestroy"); }
    };
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    // A pointer returned here would dangle, so callers of AddComponent must allow for null when
    // Awake can destroy its object.
    EXPECT_EQ(go->AddComponent<SelfDestructs>(), nullptr) << "what Awake destroyed is not handed out";
    EXPECT_EQ(Take(), (Calls{"Awake", "OnDestroy"}));
    EXPECT_FALSE(ref);
    // The same when Awake comes with the object's activation.
    GameObject* later = GameObject::Create("B");
    Ref<GameObject> laterRef(later);
    later->SetActive(false);
    // The object is inactive, so Awake does not run yet. It runs inside SetActive(true) below,
    // which then has to cope with losing the object halfway.
    later->AddComponent<SelfDestructs>();
    later->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"Awake", "OnDestroy"}));
    EXPECT_FALSE(laterRef);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ExceptionInOneComponentDoesNotStopOthers) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject* go = GameObject::Create("T");
    go->AddComponent<Thrower>();
    // Created after the Thrower, so it comes later in the Update pass. If the exception ended that
    // pass, A.Update would be missing.
    AddProbe(GameObject::Create("A"), "A");
    Take();
    Step(0.005);
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
    EXPECT_TRUE(log().Contains("Exception in Update of 'T': boom"));
}

TEST_F(LifecycleTest, HierarchyFindsAndTags) {
    GameObject* root = GameObject::Create("Level");
    GameObject* police = GameObject::Create("Police", root->transform());
    GameObject* model = GameObject::Create("Model", police->transform());
    police->SetTag("Police");
    AddProbe(model, "M");
    // Transform::Find takes a path below the transform it is called on, so "Level" is left out.
    // GameObject::Find takes the path from the top, a bare name at any depth, or a leading slash.
    EXPECT_EQ(root->transform()->Find("Police/Model"), model->transform());
    EXPECT_EQ(GameObject::Find("Level/Police/Model"), model);
    EXPECT_EQ(GameObject::Find("Model"), model);
    EXPECT_EQ(GameObject::Find("/Level"), root);
    EXPECT_EQ(GameObject::Find(std::string_view()), nullptr) << "an empty name finds nothing";
    EXPECT_EQ(GameObject::FindWithTag("Police"), police);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), model->GetComponent<Probe>());
    // The upward search begins at the object itself, so it gives the model's own transform and not
    // that of Police.
    EXPECT_EQ(model->GetComponentInParent<Transform>(), model->transform());
    // Also hides Model below it, so the Probe is found only by searches that pass true to include
    // inactive objects.
    police->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Police"), nullptr) << "finds skip inactive objects";
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 0u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(LifecycleTest, SiblingIndexAndReparenting) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p->transform());
    GameObject* b = GameObject::Create("b", p->transform());
    GameObject* c = GameObject::Create("c", p->transform());
    // The order a, b, c becomes c, a, b, which moves a from index 0 to 1.
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // A null parent moves b to the top level, leaving c and a as the two children.
    b->transform()->SetParent(nullptr);
    EXPECT_EQ(p->transform()->childCount(), 2);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    // Reparenting under an inactive parent deactivates in the hierarchy.
    AddProbe(b, "b");
    Take();
    // Records nothing, since b is no longer a child of p. The single b.OnDisable comes from the
    // SetParent that follows.
    p->SetActive(false);
    b->transform()->SetParent(p->transform());
    EXPECT_EQ(Take(), (Calls{"b.OnDisable"}));
    EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(LifecycleTest, ApplicationEventsReachAwakeComponents) {
    struct AppProbe : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    // No Step runs in this test, so the events arrive at a component that has had Awake but not
    // Start.
    AppProbe* probe = GameObject::Create("A")->AddComponent<AppProbe>();
    runtime().SendApplicationPause(true);
    runtime().SendApplicationFocus(false);
    runtime().SendApplicationPause(false);
    runtime().Quit();
    // The component is still alive after Quit, which delivers its event before returning and does
    // not wait for another frame.
    EXPECT_EQ(probe->seen, (Calls{"pause", "blur", "resume", "quit"}));
    EXPECT_TRUE(runtime().quitRequested());
}

}  // namespace
