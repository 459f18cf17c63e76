// The cat's trigger components, driven through real physics contacts: food, the FitCat volume and
// the general ColliderCallback.

#include <gtest/gtest.h>

#include "CatFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cat/CatMovement.h"
#include "game/cat/ColliderCallback.h"
#include "game/cat/FitCat.h"
#include "game/cat/FoodItem.h"

namespace cattest {
namespace {

using engine::GameObject;
using engine::Vector3;

// Objects are placed in overlap and the physics step of the following frames reports the contact;
// no trigger handler is called by hand. The cat stands at the origin, so whatever must not touch
// it is put several units away.
class CatPickupsTest : public CatFixture {
protected:
    GameObject* Trigger(const char* name, Vector3 position, Vector3 size) {
        GameObject* object = GameObject::Create(name);
        // Positioned before the collider is added, so the trigger does not exist at the origin,
        // where it would touch the cat.
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return object;
    }
    GameObject* Food(Vector3 position) {
        GameObject* food = Trigger("Food", position, {0.5f, 0.5f, 0.5f});
        food->AddComponent<game::FoodItem>();
        return food;
    }
    // A small kinematic body with `tag`, the kind of thing other than the cat that walks into triggers.
    GameObject* Body(const char* tag, Vector3 position) {
        GameObject* body = GameObject::Create(tag);
        body->SetTag(tag);
        body->transform()->SetPosition(position);
        // Gravity does not pull a kinematic body, so it stays inside the trigger in which it was
        // placed.
        body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        return body;
    }
    void MoveCatTo(Vector3 position) { cat->transform()->SetPosition(position); }
    float CatScale() { return cat->transform()->localScale().x; }
};

// The Ref tests false once its object has been destroyed, which a raw pointer could not tell.
// Shortly after contact the scale must lie strictly between 1 and 1.125, which shows that it grows
// gradually instead of jumping.
TEST_F(CatPickupsTest, FoodGrowsTheCatOverAThirdOfASecondAndIsEaten) {
    engine::Ref<GameObject> food = Food({0, 0.4f, 0});
    RunFor(0.05);
    EXPECT_FALSE(food) << "eaten on contact";
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{3});
    EXPECT_TRUE(Child({5})->activeSelf()) << "the food effect";
    EXPECT_GT(CatScale(), 1.0f);
    EXPECT_LT(CatScale(), 1.125f);

    // 0.35 s in all, just past the third of a second that the growth takes.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(CatScale(), 1.125f);
}

TEST_F(CatPickupsTest, FoodTwiceThenAFitCatVolumeShrinksTheCatAndLeavingRestoresIt) {
    Food({0, 0.4f, 0});
    RunFor(0.5);
    Food({0, 0.4f, 0});
    RunFor(0.5);
    // The target size is fixed, not relative to the present one: a second growth by the same
    // factor would give about 1.27.
    EXPECT_FLOAT_EQ(CatScale(), 1.125f) << "the second helping tweens to the same size";
    EXPECT_EQ(SoundsPlayed(), (std::vector<int>{3, 3}));

    // Two units wide around x = 6, so it spans 5 to 7 and the cat is outside until it is moved.
    GameObject* passage = Trigger("LowPassage", {6, 0.4f, 0}, {2, 1, 2});
    auto* fit = passage->AddComponent<game::FitCat>();
    MoveCatTo({6, 0, 0});
    RunFor(0.05);
    EXPECT_FLOAT_EQ(CatScale(), 0.9f);
    // The volume remembers the scale the cat came in with, and this is what leaving restores; a
    // fed cat gets back 1.125, not 1.
    EXPECT_FLOAT_EQ(fit->catScale.x, 1.125f);

    MoveCatTo({0, 0, 0});
    RunFor(0.05);
    EXPECT_FLOAT_EQ(CatScale(), 1.125f);
}

TEST_F(CatPickupsTest, OnlyTheCatTakesFoodOrShrinksInAFitCatVolume) {
    engine::Ref<GameObject> food = Food({-6, 0.4f, 0});
    GameObject* passage = Trigger("LowPassage", {6, 0.4f, 0}, {2, 1, 2});
    passage->AddComponent<game::FitCat>();
    // Both bodies start in the middle of a trigger, one in the food and one in the passage, so
    // contact is certain and the tag is what must turn them away.
    GameObject* guard = Body("Police", {-6, 0.4f, 0});
    GameObject* other = Body("Police", {6, 0.4f, 0});
    RunFor(0.1);
    EXPECT_TRUE(food);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_EQ(other->transform()->localScale(), Vector3::one);
    EXPECT_EQ(guard->transform()->localScale(), Vector3::one);
    EXPECT_FLOAT_EQ(CatScale(), 1.0f);
}

// A null `wantedTag` leaves the component's default in place.
struct CallbackCase {
    const char* name;
    const char* wantedTag;    // tagNameAvailable
    const char* enteringTag;  // the body that walks in
    bool destroyOnTrigger;
    bool fires;
    bool destroyed;
};

class ColliderCallbackTest : public CatPickupsTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(ColliderCallbackTest, FiresForTheWantedTagAndThenDestroysItselfWhenAsked) {
    const CallbackCase& c = GetParam();
    // Held by a Ref because the callback may destroy its own object, and the last check asks
    // whether it did.
    engine::Ref<GameObject> volume = Trigger("Callback", {-8, 0.4f, 0}, {1, 1, 1});
    auto* callback = volume->AddComponent<game::ColliderCallback>();
    if (c.wantedTag) callback->tagNameAvailable = c.wantedTag;
    callback->isDestroyOnTrigger = c.destroyOnTrigger;
    // Bound the way level data binds it: a registered method of a component in the scene.
    callback->actionCallback.AddPersistentCall({cat, "CatMovement", "EnableUseHiddingBox"});
    // A second listener beside the bound method counts the calls, since the flag on the cat would
    // look the same after one call or several.
    int calls = 0;
    callback->actionCallback.AddListener([&calls] { ++calls; });

    Body(c.enteringTag, {-8, 0.4f, 0});
    // The body stays inside for the whole 0.1 s, yet one call is expected: entering fires,
    // remaining does not.
    RunFor(0.1);
    EXPECT_EQ(calls, c.fires ? 1 : 0);
    EXPECT_EQ(movement->isUseHiding, c.fires);
    EXPECT_EQ(!volume, c.destroyed);
}

// The last case sends in an "Untagged" body against the default tag, so a callback left
// unconfigured must neither fire nor destroy itself.
INSTANTIATE_TEST_SUITE_P(
    Tags, ColliderCallbackTest,
    ::testing::Values(CallbackCase{"WantedTagDestroys", "Police", "Police", true, true, true},
                      CallbackCase{"WantedTagStays", "Police", "Police", false, true, false},
                      CallbackCase{"OtherTagIgnored", "Police", "PushableObject", true, false, false},
                      CallbackCase{"DefaultTagMatchesNothing", nullptr, "Untagged", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cattest
