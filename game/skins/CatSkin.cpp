/*
 * Dresses a cat model by matching its scene objects and body material to catalogue entries. Each
 * refresh looks its entries up through Catalogue and Find, then hands them to ShowListed, which
 * sets the active state of every object in the list, so a new outfit also takes the old one off.
 * The selection is read from UserData at the moment of the call and is not watched: after a
 * change, someone has to call the refresh methods again.
 */
#include "game/skins/CatSkin.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/skins/SkinConfig.h"
#include "game/startup/UserData.h"

namespace game {

// Looked up again on each call, so a model follows the level UI's catalogue as soon as there is
// one. The asset is the fallback when there is no level UI or its skinConfig is unset.
const SkinConfigScriptable* CatSkin::Catalogue() {
    if (const ManagerUI* ui = ManagerUI::Instance())
        if (ui->skinConfig) return ui->skinConfig.get();
    return engine::Resources::Load<SkinConfigScriptable>(SkinConfigScriptable::kAssetName).get();
}

void CatSkin::OnEnable() {
    // The animation comes before the early return below, so it restarts on every enable, while the
    // automatic refresh happens at most once. With both flags set, "lose" is requested last.
    if (engine::Animator* animator = catAnimator.Get()) {
        if (isShowWin) animator->Play("win");
        if (isShowLose) animator->Play("lose");
    }
    if (refreshedOnce_ || !refreshOnStart) return;
    refreshedOnce_ = true;
    RefreshSkin();
    RefreshTrail();
}

std::shared_ptr<const engine::Material> CatSkin::GetSkinMaterial(const SkinConfig& config) const {
    switch (materialType) {
        case CatSkinMaterialType::percentShow:
            return config.catPercentMaterial;
        case CatSkinMaterialType::popupshow:
            return config.catShowMaterial;
        case CatSkinMaterialType::gameplay:
            break;
    }
    // Gameplay breaks out of the switch to here, so a value outside the enum also gets the in-play
    // material.
    return config.catMaterial;
}

void CatSkin::RefreshSkin() {
    RefreshSkin(UserData::selectedSkin, UserData::selectedPremium);
}

void CatSkin::RefreshSkin(int selectedSkin, int selectedPremium) {
    const SkinConfigScriptable* catalogue = Catalogue();
    if (!catalogue) return;
    const SkinConfig* skin = catalogue->Find(ItemType::skin, selectedSkin);
    if (skin) {
        // An entry without a material for this model type leaves the meshes as they are, without a
        // warning.
        if (std::shared_ptr<const engine::Material> material = GetSkinMaterial(*skin))
            for (const engine::Ref<engine::MeshRenderer>& mesh : catMeshs)
                if (engine::MeshRenderer* renderer = mesh.Get()) renderer->sharedMaterial = material;
    } else {
        engine::Debug::LogWarning("CatSkin '" + gameObject()->name() + "': skin " +
                                  engine::FormatInt(selectedSkin) +
                                  " is not in the skin catalogue; the body keeps its material");
    }
    // With skin 3 and premium -1, the accessories are those listed by skin entry 3; with premium 2
    // they come from premium entry 2 while the body keeps skin 3's material. An id outside its
    // list gives null here, which hides every accessory.
    const SkinConfig* accessories =
        selectedPremium == -1 ? skin : catalogue->Find(ItemType::premium, selectedPremium);
    ShowListed(listPremiumObjects, accessories);
}

void CatSkin::RefreshTrail() {
    const SkinConfigScriptable* catalogue = Catalogue();
    if (!catalogue) return;
    const int shown = ShowListed(listTrailObjects, catalogue->Find(ItemType::trail, UserData::selectedTrail));
    // A count of 0, as for a selected trail that is not in the catalogue, turns the whole trail
    // root off.
    if (CatMovement* cat = gameObject()->GetComponentInParent<CatMovement>())
        if (engine::GameObject* root = cat->goTrail.Get()) root->SetActive(shown > 0);
}

void CatSkin::ActiveRandomTrail(int trailId) {
    if (const SkinConfigScriptable* catalogue = Catalogue())
        ShowListed(listTrailObjects, catalogue->Find(ItemType::trail, trailId));
}

int CatSkin::ShowListed(const std::vector<engine::Ref<engine::GameObject>>& objects,
                        const SkinConfig* entry) {
    int shown = 0;
    for (const engine::Ref<engine::GameObject>& ref : objects) {
        engine::GameObject* object = ref.Get();
        if (!object) continue;
        // The null test on entry must come first, since the rest dereferences it. Objects are
        // counted, not names: two objects sharing a listed name are both shown and count as 2.
        const bool listed = entry && std::find(entry->listActiveItems.begin(), entry->listActiveItems.end(),
                                               object->name()) != entry->listActiveItems.end();
        object->SetActive(listed);
        if (listed) ++shown;
    }
    return shown;
}

ENGINE_REGISTER_COMPONENT(CatSkin) {
    // RefreshSkin is overloaded, so the cast further down picks the version without parameters for
    // binding.
    r.Field("refreshOnStart", &CatSkin::refreshOnStart)
        .Field("materialType", &CatSkin::materialType)
        .Field("catAnimator", &CatSkin::catAnimator)
        .Field("isShowWin", &CatSkin::isShowWin)
        .Field("isShowLose", &CatSkin::isShowLose)
        .Field("catMeshs", &CatSkin::catMeshs)
        .Field("listPremiumObjects", &CatSkin::listPremiumObjects)
        .Field("listTrailObjects", &CatSkin::listTrailObjects)
        .Method("RefreshSkin", static_cast<void (CatSkin::*)()>(&CatSkin::RefreshSkin))
        .Method("RefreshTrail", &CatSkin::RefreshTrail);
}

}  // namespace game
