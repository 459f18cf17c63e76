#pragma once
// CatSkin: dresses one cat model — the playing cat, and the previews in the shop and the reward
// popups — with items of the skin catalogue: the basic skin's material on the body meshes, the
// accessory objects of a premium skin, the trail objects of a trail. Objects are matched by name
// against the catalogue entry's listActiveItems; a missing object is skipped.
//
// The catalogue is the level UI's (ManagerUI::skinConfig), else the "SkinCatalogue" asset. The
// trail root (CatMovement::goTrail) is switched only by the CatSkin of a cat that has one: a
// preview never hides the playing cat's trail.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/skins/ItemType.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

struct SkinConfig;
struct SkinConfigScriptable;

class CatSkin : public engine::Component {
public:
    // Apply the saved selection the first time the model is enabled.
    bool refreshOnStart = true;
    CatSkinMaterialType materialType = CatSkinMaterialType::gameplay;
    // Optional: plays "win" (isShowWin) or "lose" (isShowLose) each time the model is enabled.
    engine::Ref<engine::Animator> catAnimator;
    bool isShowWin = false;
    bool isShowLose = false;
    // Body meshes that wear the basic skin's material.
    std::vector<engine::Ref<engine::MeshRenderer>> catMeshs;  // data key: spelled as the data spells it
    // Every accessory object and every trail object on the model.
    std::vector<engine::Ref<engine::GameObject>> listPremiumObjects;
    std::vector<engine::Ref<engine::GameObject>> listTrailObjects;

    void OnEnable() override;

    // The saved selection: UserData::selectedSkin and selectedPremium.
    void RefreshSkin();
    // The basic skin `selectedSkin` on the body; the accessories of premium skin `selectedPremium`,
    // or of the basic skin entry when it is -1.
    void RefreshSkin(int selectedSkin, int selectedPremium);
    // The trail objects of UserData::selectedTrail; on the playing cat, the trail root shown
    // exactly when one of them is.
    void RefreshTrail();
    // The trail objects of `trailId` (the try-out trail), leaving the trail root alone.
    void ActiveRandomTrail(int trailId);
    // The entry's material for this model's materialType.
    std::shared_ptr<const engine::Material> GetSkinMaterial(const SkinConfig& config) const;

    // The catalogue in use, or null (an error is logged by the asset loader then). Lives as long as
    // the Runtime.
    static const SkinConfigScriptable* Catalogue();

private:
    // Shows exactly the objects whose names `entry` lists (none when entry is null); returns how
    // many are shown.
    static int ShowListed(const std::vector<engine::Ref<engine::GameObject>>& objects,
                          const SkinConfig* entry);

    bool refreshedOnce_ = false;
};

}  // namespace game
