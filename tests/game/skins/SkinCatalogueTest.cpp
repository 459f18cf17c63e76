// The skin catalogue as shipped and the rules every item follows: the lock-key format, what counts
// as owned, and a catalogue whose names match the objects of the cat that wears them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/skins/ButtonItem.h"
#include "game/skins/CatSkin.h"
#include "game/skins/SkinConfig.h"
#include "support/RuntimeFixture.h"

namespace skintest {
namespace {

using engine::PlayerPrefs;
using game::ButtonItem;
using game::ItemType;
using game::SkinConfig;
using game::SkinConfigScriptable;

// Checks the shipped catalogue against the code and the prefab that rely on it. Ownership is
// tested through ButtonItem and the PlayerPrefs keys it reads and writes, the entries through the
// catalogue's three lists, and the names through a spawned cat whose CatSkin lists must contain
// them. Ids tie these together: an id is a position in its list and also the end of the unlock
// key.
class SkinCatalogueTest : public testsupport::RuntimeFixture {
protected:
    static const SkinConfigScriptable& Catalogue() {
        const SkinConfigScriptable* catalogue = game::CatSkin::Catalogue();
        EXPECT_NE(catalogue, nullptr);
        // Stands in when the catalogue fails to load, so the helper can record the failure and
        // still return a valid reference. It is static because the reference outlives the call.
        static const SkinConfigScriptable empty;
        return catalogue ? *catalogue : empty;
    }
};

TEST_F(SkinCatalogueTest, LockKeyIsTheTypeNameThenItemUnlockThenTheId) {
    struct Case {
        ItemType type;
        int id;
        const char* key;
    };
    // The keys are spelled out instead of being built, because they name data already saved on a
    // device: with another format, earlier unlocks would no longer be found.
    for (const Case& c :
         {Case{ItemType::premium, 0, "premiumitem_unlock0"}, Case{ItemType::trail, 5, "trailitem_unlock5"},
          Case{ItemType::skin, 12, "skinitem_unlock12"}}) {
        EXPECT_EQ(ButtonItem::GetKeyDataLock(c.id, c.type), c.key);
        ButtonItem::SetUnlocked(c.id, c.type);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 1) << "the unlock writes that key";
    }
}

TEST_F(SkinCatalogueTest, OnlyAStoredOneUnlocksAndTheDefaultFlagOwnsWithoutAKey) {
    struct Case {
        const char* stored;  // null: no key
        int value;
        bool unlocked;
    };
    for (const Case& c : {Case{nullptr, 0, false}, Case{"1", 1, true}, Case{"0", 0, false},
                          Case{"2", 2, false}, Case{"-1", -1, false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // All cases share one key, so it is removed first; otherwise the absent case would depend
        // on what had been stored before it.
        PlayerPrefs::DeleteKey("trailitem_unlock3");
        if (c.stored) PlayerPrefs::SetInt("trailitem_unlock3", c.value);
        // Ownership needs exactly 1, not just a nonzero value: 2 and -1 both stay locked.
        EXPECT_EQ(ButtonItem::IsUnlocked(3, ItemType::trail), c.unlocked);
        EXPECT_EQ(ButtonItem::IsOwned(false, 3, ItemType::trail), c.unlocked);
        // The default flag decides alone, even over a stored 0.
        EXPECT_TRUE(ButtonItem::IsOwned(true, 3, ItemType::trail)) << "owned by default";
    }
    EXPECT_FALSE(ButtonItem::IsUnlocked(3, ItemType::premium)) << "each type has keys of its own";
}

TEST_F(SkinCatalogueTest, ShippedIdsArePositionsAndAFreshInstallOwnsSkinZeroAndTrailZero) {
    const SkinConfigScriptable& catalogue = Catalogue();
    for (ItemType type : {ItemType::skin, ItemType::premium, ItemType::trail}) {
        SCOPED_TRACE(engine::EnumName(type));
        const std::vector<SkinConfig>& list = catalogue.List(type);
        ASSERT_GE(list.size(), 2u) << "a progress target or a try-out needs a second entry";
        for (size_t i = 0; i < list.size(); ++i) {
            // Entries are picked by index and unlocks are saved by id, so inserting or reordering
            // entries would give players a different item from the one they own.
            EXPECT_EQ(list[i].itemId, static_cast<int>(i));
            EXPECT_FALSE(list[i].icon.empty()) << "entry " << i;
            // Expects true for skin 0 and trail 0, and false for premium 0 and for every later
            // entry such as skin 1.
            EXPECT_EQ(list[i].defaultUnlocked, i == 0 && type != ItemType::premium) << "entry " << i;
        }
    }
    // Ids start at 0, so id 5 needs at least six entries.
    EXPECT_GE(catalogue.listTrailConfigs.size(), 6u) << "trail 5 is offered";
    for (const SkinConfig& skin : catalogue.listSkinConfigs) {
        EXPECT_NE(skin.catMaterial, nullptr) << "skin " << skin.itemId;
        EXPECT_NE(skin.catShowMaterial, nullptr) << "skin " << skin.itemId;
        EXPECT_NE(skin.catPercentMaterial, nullptr) << "skin " << skin.itemId;
    }
    EXPECT_TRUE(catalogue.listTrailConfigs[0].listActiveItems.empty()) << "trail 0 is no trail";
}

// Every name an entry switches on is an object of the shipped cat, and every accessory and trail
// object of the cat is in its CatSkin's lists.
TEST_F(SkinCatalogueTest, EveryListedNameIsAnObjectOfTheShippedCat) {
    engine::GameObject* cat = engine::Instantiate(engine::Resources::LoadPrefab("Cat"));
    ASSERT_NE(cat, nullptr);
    auto* skin = cat->GetComponentInChildren<game::CatSkin>(true);
    ASSERT_NE(skin, nullptr);
    // Collects into a set, so two objects with the same name count once. The size checks below
    // then fail on a duplicate as well as on an unlisted object.
    auto names = [](const std::vector<engine::Ref<engine::GameObject>>& objects) {
        std::set<std::string> out;
        for (const auto& object : objects) {
            EXPECT_NE(object.Get(), nullptr);
            if (object) out.insert(object->name());
        }
        return out;
    };
    const std::set<std::string> accessories = names(skin->listPremiumObjects);
    const std::set<std::string> trails = names(skin->listTrailObjects);
    // Compares the list with the children in the prefab: an accessory added under the model but
    // left out of the list makes the child count one higher than the set.
    EXPECT_EQ(static_cast<int>(accessories.size()), cat->transform()->Find("Model/Skin")->childCount());
    EXPECT_EQ(static_cast<int>(trails.size()), cat->transform()->Find("Trail")->childCount());
    EXPECT_FALSE(skin->catMeshs.empty());

    const SkinConfigScriptable& catalogue = Catalogue();
    for (const SkinConfig& premium : catalogue.listPremiumConfigs) {
        // A premium skin has to add at least one object. The trail loop below has no such check,
        // since trail 0 is empty on purpose.
        EXPECT_FALSE(premium.listActiveItems.empty()) << "premium " << premium.itemId << " adds nothing";
        for (const std::string& item : premium.listActiveItems)
            EXPECT_TRUE(accessories.count(item)) << "premium " << premium.itemId << ": " << item;
    }
    for (const SkinConfig& trail : catalogue.listTrailConfigs)
        for (const std::string& item : trail.listActiveItems)
            EXPECT_TRUE(trails.count(item)) << "trail " << trail.itemId << ": " << item;
}

}  // namespace
}  // namespace skintest
