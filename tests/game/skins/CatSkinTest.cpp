// CatSkin on the shipped cat and on a preview model: the basic skin's material on the body, the
// accessories of the premium skin, the trail objects and the playing cat's trail root.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/cat/CatMovement.h"
#include "game/skins/CatSkin.h"
#include "game/skins/SkinConfig.h"
#include "game/startup/UserData.h"
#include "support/RuntimeFixture.h"

namespace skintest {
namespace {

using engine::GameObject;
using game::CatSkin;
using game::CatSkinMaterialType;
using game::UserData;

// Dresses a spawned cat through its CatSkin and reads the outcome back from the scene: the
// material on the body renderers and the active flags of the accessory and trail objects. Two
// sources feed the dressing. RefreshSkin is given its ids, while spawning and RefreshTrail take
// the selection stored in UserData, so a test has to store a selection before the call that reads
// it. The trail root hangs on CatMovement rather than on CatSkin, which is why the trail tests
// look at both components.
class CatSkinTest : public testsupport::RuntimeFixture {
protected:
    GameObject* SpawnCat() {
        GameObject* cat = engine::Instantiate(engine::Resources::LoadPrefab("Cat"));
        EXPECT_NE(cat, nullptr);
        return cat;
    }
    static CatSkin* SkinOf(GameObject* model) { return model->GetComponentInChildren<CatSkin>(true); }
    static const game::SkinConfigScriptable& Catalogue() { return *CatSkin::Catalogue(); }
    // The names of the shown objects among `objects`.
    static std::vector<std::string> Shown(const std::vector<engine::Ref<GameObject>>& objects) {
        std::vector<std::string> out;
        // Reads each object's own flag, so a trail object counts as shown even while its root is
        // inactive. Destroyed entries are skipped and list order is kept, so expected names must
        // be written in that order.
        for (const auto& object : objects)
            if (object && object->activeSelf()) out.push_back(object->name());
        return out;
    }
    static GameObject* TrailRoot(GameObject* cat) {
        return cat->GetComponent<game::CatMovement>()->goTrail.Get();
    }
};

using Names = std::vector<std::string>;

TEST_F(CatSkinTest, BodyWearsTheBasicSkinAndAccessoriesComeFromThePremiumSkin) {
    struct Case {
        int skin, premium;
        Names accessories;
    };
    CatSkin* skin = SkinOf(SpawnCat());
    // One cat goes through the cases in turn, so each refresh must also take off what the one
    // before put on: after premium 4 shows BowTie and PartyHat, premium 0 must leave Crown alone.
    // Both -1 and 99, an id without an entry, must end with no accessory while the body material
    // still changes.
    for (const Case& c :
         {Case{2, -1, {}}, Case{1, 4, {"BowTie", "PartyHat"}}, Case{0, 0, {"Crown"}}, Case{3, 99, {}}}) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin << ", premium " << c.premium);
        skin->RefreshSkin(c.skin, c.premium);
        for (const auto& mesh : skin->catMeshs)
            EXPECT_EQ(mesh->sharedMaterial, Catalogue().listSkinConfigs[c.skin].catMaterial)
                << mesh->gameObject()->name();
        EXPECT_EQ(Shown(skin->listPremiumObjects), c.accessories);
    }
}

TEST_F(CatSkinTest, EachModelKindTakesItsOwnMaterialOfTheEntry) {
    const game::SkinConfig& grey = Catalogue().listSkinConfigs[1];
    CatSkin* skin = SkinOf(SpawnCat());
    struct Case {
        CatSkinMaterialType type;
        std::shared_ptr<const engine::Material> material;
    };
    for (const Case& c : {Case{CatSkinMaterialType::gameplay, grey.catMaterial},
                          Case{CatSkinMaterialType::popupshow, grey.catShowMaterial},
                          Case{CatSkinMaterialType::percentShow, grey.catPercentMaterial}}) {
        // Setting the type is followed by two checks: GetSkinMaterial picks the entry's material
        // for it, and RefreshSkin then puts that material on the mesh. The refresh uses id 1
        // because grey is entry 1.
        skin->materialType = c.type;
        EXPECT_EQ(skin->GetSkinMaterial(grey), c.material) << engine::EnumName(c.type);
        skin->RefreshSkin(1, -1);
        EXPECT_EQ(skin->catMeshs[0]->sharedMaterial, c.material);
    }
}

TEST_F(CatSkinTest, ACatSpawnsWearingTheSavedSelection) {
    // Stored before the spawn because nothing here calls a refresh or steps a frame: the cat has
    // to dress itself while it is being instantiated.
    UserData::selectedSkin = 4;
    UserData::selectedPremium = 2;
    UserData::selectedTrail = 2;
    GameObject* cat = SpawnCat();
    CatSkin* skin = SkinOf(cat);
    EXPECT_EQ(skin->catMeshs[0]->sharedMaterial, Catalogue().listSkinConfigs[4].catMaterial);
    EXPECT_EQ(Shown(skin->listPremiumObjects), Names{"Sunglasses"});
    EXPECT_EQ(Shown(skin->listTrailObjects), Names{"TrailGold"});
    EXPECT_TRUE(TrailRoot(cat)->activeSelf());
}

TEST_F(CatSkinTest, TheTrailRootFollowsWhetherTheSelectedTrailShowsAnything) {
    GameObject* cat = SpawnCat();
    CatSkin* skin = SkinOf(cat);
    EXPECT_FALSE(TrailRoot(cat)->activeSelf()) << "trail 0 is no trail";

    UserData::selectedTrail = 3;
    // RefreshTrail takes no id; it reads the selection just stored, switches the trail objects and
    // then the root of the playing cat. Going to trail 3 and back to 0 covers both directions.
    skin->RefreshTrail();
    EXPECT_EQ(Shown(skin->listTrailObjects), Names{"TrailPink"});
    EXPECT_TRUE(TrailRoot(cat)->activeSelf());

    UserData::selectedTrail = 0;
    skin->RefreshTrail();
    EXPECT_TRUE(Shown(skin->listTrailObjects).empty());
    EXPECT_FALSE(TrailRoot(cat)->activeSelf());
}

TEST_F(CatSkinTest, TheTryOutTrailLeavesTheRootAndAPreviewLeavesThePlayingCatAlone) {
    GameObject* cat = SpawnCat();
    CatSkin* skin = SkinOf(cat);
    // Trail 0 is still selected, so the root starts hidden. The try-out must switch on its trail
    // object and leave that root as it was.
    skin->ActiveRandomTrail(5);
    EXPECT_EQ(Shown(skin->listTrailObjects), Names{"TrailViolet"});
    EXPECT_FALSE(TrailRoot(cat)->activeSelf()) << "the cat's boost shows the root";

    // Shown by hand so that a wrong hide would be noticed: with trail 0 selected, a refresh on the
    // playing cat's own skin would switch this root off.
    TrailRoot(cat)->SetActive(true);
    GameObject* preview = engine::Instantiate(engine::Resources::LoadPrefab("CatModel"));
    ASSERT_NE(preview, nullptr);
    SkinOf(preview)->RefreshTrail();  // the selected trail 0 shows nothing on a model without trails
    EXPECT_TRUE(TrailRoot(cat)->activeSelf());
}

TEST_F(CatSkinTest, AMissingAccessoryIsSkippedAndTheRestAreStillDressed) {
    CatSkin* skin = SkinOf(SpawnCat());
    engine::Object::Destroy(skin->listPremiumObjects[1].Get());  // the bow tie
    Step();
    // The list keeps its slot after the destroy, with a reference that reads null. Without this
    // precondition the refresh below would not meet a missing object at all.
    ASSERT_EQ(skin->listPremiumObjects[1].Get(), nullptr);
    // Premium 4 names BowTie and PartyHat; with the first one gone, PartyHat must still be
    // reached.
    skin->RefreshSkin(0, 4);
    EXPECT_EQ(Shown(skin->listPremiumObjects), Names{"PartyHat"});
}

TEST_F(CatSkinTest, APreviewPlaysItsPoseEachTimeItIsShown) {
    GameObject* preview = engine::Instantiate(engine::Resources::LoadPrefab("CatModel"));
    auto* animator = preview->GetComponent<engine::Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("CatPreview");
    CatSkin* skin = SkinOf(preview);
    skin->catAnimator = animator;
    skin->isShowWin = true;
    // The model was already active when the animator, controller and win flag were assigned, so it
    // is hidden and shown again to make CatSkin choose its pose with those values in place.
    preview->SetActive(false);
    preview->SetActive(true);
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "win");
}

}  // namespace
}  // namespace skintest
