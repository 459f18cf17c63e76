// ManagerUI's reward popups after a won level: the try-out trail offer, the premium-skin progress
// bar and its unlock popup, and the skin state in the run report.
//
// Saved state (UserData): lastShowedPremiumId is the premium skin the bar fills for (-1: none
// left), lastShowedPercent its points (multiples of 25), lastShowedTrailId the last trail offered.
// A full bar takes four wins: 25, 50, 75, 100.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/RunReport.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cat/CatMovement.h"
#include "game/level/LevelAds.h"
#include "game/level/ManagerUI.h"
#include "game/skins/ButtonItem.h"
#include "game/skins/CatSkin.h"
#include "game/skins/SkinConfig.h"
#include "game/startup/UserData.h"

namespace game {

using engine::Debug;
using engine::FormatInt;

namespace {

// An unset or destroyed reference is skipped, so a level screen lacking one of these objects still
// shows the rest.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

// The mask's height is linear in the points: 0 puts it at kMaskBaseY, 50 at kMaskBaseY + 50 *
// kMaskPerPoint. Only y changes; x and z keep the values the scene gave them.
void SetMaskY(const engine::Ref<engine::Transform>& mask, int points) {
    engine::Transform* transform = mask.Get();
    if (!transform) return;
    engine::Vector3 position = transform->localPosition();
    position.y = ManagerUI::kMaskBaseY + ManagerUI::kMaskPerPoint * static_cast<float>(points);
    transform->SetLocalPosition(position);
}

}  // namespace

// The fallback for each case in which the skin bar cannot or need not be shown.
void ManagerUI::ShowPopupWinOnly() {
    Show(goPopupWin, true);
    Show(goOverLayWin, true);
}

// ---- the trail offer ---------------------------------------------------------------------------

void ManagerUI::ShowEndLevelPopups() {
    // The trail offer needs both a chosen trail and a cat that ate it during the level. In any
    // other case, a missing cat included, the win goes straight to the skin check.
    const CatMovement* cat = CatMovement::instance.Get();
    if (trailTryOutId != -1 && cat && cat->isTrailAte) {
        ShowPopupTrailUnlock();
    } else {
        CheckPopupSkin();
    }
}

// Offers trailTryOutId and records it as the last one offered. An id the catalogue lacks falls
// through to the skin check, so the player still gets a popup after the win.
void ManagerUI::ShowPopupTrailUnlock() {
    const SkinConfig* trail = skinConfig ? skinConfig->Find(ItemType::trail, trailTryOutId) : nullptr;
    if (!trail) {
        Debug::LogError("ManagerUI: trail " + FormatInt(trailTryOutId) +
                        " is not in the skin catalogue, so it cannot be offered");
        CheckPopupSkin();
        return;
    }
    if (engine::Image* icon = imageTrailIcon.Get()) icon->sprite = trail->icon;
    Show(goPopupUnlockTrail, true);
    // After the catalogue's last trail the offers start over.
    const bool last = trailTryOutId == skinConfig->listTrailConfigs.back().itemId;
    // GetLockedTrailId looks only for ids above this value. With trails 0 to 4, offering 2 makes
    // the next search start at 3, while offering 4 stores 0 and makes 1 to 4 eligible again.
    UserData::lastShowedTrailId = last ? 0 : trailTryOutId;
}

// Nothing is unlocked here: the popup stays open and the trail locked until ActionUnlockTrail runs
// as the reward callback.
void ManagerUI::OnUnlockTrailTapped() {
    LevelAds::Current().ShowRewardedVideo("popup_unlock_trail",
                                          engine::WeakCall(this, &ManagerUI::ActionUnlockTrail));
}

// Moves on to the skin popups first, then unlocks and selects the trail. The negative-id check
// comes after that step, so the win flow continues even when there is no trail to grant.
void ManagerUI::ActionUnlockTrail() {
    Show(goPopupUnlockTrail, false);
    CheckPopupSkin();
    if (trailTryOutId < 0) return;
    ButtonItem::SetUnlocked(trailTryOutId, ItemType::trail);
    UserData::selectedTrail = trailTryOutId;
}

void ManagerUI::UnlockTryTrail() {
    // Clearing the flag makes ShowEndLevelPopups skip the trail offer at the end of this level,
    // since the trail is granted here already.
    if (CatMovement* cat = CatMovement::instance.Get()) cat->isTrailAte = false;
    Show(goPopupUnlockTrail, false);
    if (trailTryOutId < 0) return;
    ButtonItem::SetUnlocked(trailTryOutId, ItemType::trail);
    UserData::selectedTrail = trailTryOutId;
}

// Takes the first locked trail in catalogue order whose id is above the last one offered, and
// stores it in trailTryOutId for the popup and the unlock methods. When none qualifies it returns
// -1 and leaves trailTryOutId as it was.
int ManagerUI::GetLockedTrailId() {
    if (!skinConfig) return -1;
    const std::vector<SkinConfig>& trails = skinConfig->listTrailConfigs;
    const int after = UserData::lastShowedTrailId;
    // Trail 0 is the one every install owns; it is never offered.
    for (size_t i = 1; i < trails.size(); ++i) {
        const int id = trails[i].itemId;
        if (id > after && !ButtonItem::IsUnlocked(id, ItemType::trail)) {
            trailTryOutId = id;
            return id;
        }
    }
    return -1;
}

// ---- the premium-skin bar ----------------------------------------------------------------------

void ManagerUI::CheckPopupSkin() {
    DeactiveBillBoard();
    Show(goPopupUnlockTrail, false);
    if (!skinConfig) {
        Debug::LogError("ManagerUI: no skin catalogue is set, so the win shows the plain win popup");
        ShowPopupWinOnly();
        return;
    }
    const int premiumCount = static_cast<int>(skinConfig->listPremiumConfigs.size());
    const int target = UserData::lastShowedPremiumId;
    if (target >= premiumCount) {
        Debug::LogError("ManagerUI: the skin progress targets premium skin " + FormatInt(target) +
                        ", which the catalogue does not have; the win shows the plain win popup");
        ShowPopupWinOnly();
        return;
    }
    // With five premium skins, targets 0 to 3 fill the bar and target 4 gets the plain popup. A
    // target of -1 can pass this test too, and ShowPopupSkinProgress then falls back by itself.
    if (UserData::lastShowedPercent < kSkinProgressFull && target != premiumCount - 1) {
        ShowPopupSkinProgress();
    } else {
        ShowPopupWinOnly();
    }
}

void ManagerUI::ShowPopupSkinProgress() {
    DeactiveBillBoard();
    const int target = UserData::lastShowedPremiumId;
    if (target < 0) {
        ShowPopupWinOnly();
        return;
    }
    if (CatSkin* preview = catSkinUnlockProgress.Get()) preview->RefreshSkin(UserData::selectedSkin, target);
    Show(goPopupSkinProgress, true);
    Show(goOverLaySkinProgress, true);

    // Normal steps run 0 to 25 up to 75 to 100; a saved 90 gives 100 instead of 115.
    // OnSkinProgressEnded tests for exactly that full value.
    const int start = UserData::lastShowedPercent;
    // A saved value off the 25-point grid still ends at exactly 100.
    const int end = std::min(start + kSkinProgressStep, kSkinProgressFull);
    // Mask and label start from the old value, so the popup opens where the previous win left the
    // bar.
    SetMaskY(maskTransformSkin, start);
    if (engine::Text* label = textSkinProgress.Get()) label->text = FormatInt(start) + "%";
    // Saved before the tween runs, so the gain does not depend on the animation finishing. For a
    // full bar OnSkinProgressEnded replaces it.
    UserData::lastShowedPercent = end;

    // The tween callbacks go through this reference and check it on each use, because the manager
    // may be gone by the time they run.
    engine::Ref<ManagerUI> self(this);
    engine::Tweens::Int(start, end, kSkinProgressDuration,
                        [self](int value) {
                            ManagerUI* ui = self.Get();
                            if (!ui) return;
                            if (engine::Text* label = ui->textSkinProgress.Get())
                                label->text = FormatInt(value) + "%";
                            SetMaskY(ui->maskTransformSkin, value);
                        })
        .SetEase(engine::Ease::Linear)
        .SetLink(this)
        .OnComplete([self, end, target] {
            if (ManagerUI* ui = self.Get()) ui->OnSkinProgressEnded(end, target);
        });
}

// Does nothing until the bar is full. Then it remembers the finished skin, picks the next target
// and schedules the unlock popup.
void ManagerUI::OnSkinProgressEnded(int endValue, int target) {
    if (endValue != kSkinProgressFull) return;
    if (engine::Transform* mask = maskTransformSkin.Get()) mask->gameObject()->SetActive(false);
    // Must be stored before GetLockedSkinId, which overwrites lastShowedPremiumId with the next
    // target.
    completedPremiumId_ = target;
    GetLockedSkinId();
    const int premiumCount = skinConfig ? static_cast<int>(skinConfig->listPremiumConfigs.size()) : 0;
    // With five skins, finishing 2 while 3 is locked stores target 3 at 0 percent. Finishing 3
    // finds 4, the last one, so the target becomes -1. When nothing was found, the full percentage
    // set by GetLockedSkinId stays.
    if (UserData::lastShowedPremiumId != -1) {
        UserData::lastShowedPercent = 0;
        // The catalogue's last premium skin is never a target.
        if (UserData::lastShowedPremiumId >= premiumCount - 1) UserData::lastShowedPremiumId = -1;
    }
    // ShowPopupSkinUnlock reads this flag when the delay ends; without it that method would go to
    // the next level instead.
    isSkinCompleted = true;
    Invoke(&ManagerUI::ShowPopupSkinUnlock, kSkinUnlockDelay);
}

// Moves the saved target to the first locked premium skin, in list order, with an id above the
// current one. It changes saved state as well as returning the id, and OnSkinProgressEnded relies
// on that and ignores the result.
int ManagerUI::GetLockedSkinId() {
    const int after = UserData::lastShowedPremiumId;
    int found = -1;
    if (skinConfig)
        for (const SkinConfig& entry : skinConfig->listPremiumConfigs)
            if (entry.itemId > after && !ButtonItem::IsUnlocked(entry.itemId, ItemType::premium)) {
                found = entry.itemId;
                break;
            }
    if (found != -1) {
        UserData::lastShowedPremiumId = found;
    } else {
        // A full percentage with no target makes CheckPopupSkin choose the plain win popup from
        // now on.
        UserData::lastShowedPercent = kSkinProgressFull;
        UserData::lastShowedPremiumId = -1;
    }
    const int stored = UserData::lastShowedPremiumId;
    Debug::Log("UserData.lastShowedPremiumId :" + FormatInt(stored));
    return stored;
}

void ManagerUI::ShowPopupSkinUnlock() {
    DeactiveBillBoard();
    if (!isSkinCompleted) {
        OnNextLevel();
        return;
    }
    Show(goPopupSkinProgress, false);
    Show(goOverLaySkinProgress, false);
    Show(goPopupSkinUnlock, true);
    Show(goOverLaySkinUnlock, true);
    // The preview uses completedPremiumId_ because lastShowedPremiumId already points to the next
    // target.
    if (CatSkin* preview = catSkinUnlock.Get())
        preview->RefreshSkin(UserData::selectedSkin, completedPremiumId_);
}

void ManagerUI::OnUnlockSkinTapped() {
    LevelAds::Current().ShowRewardedVideo("popup_unlock_skin",
                                          engine::WeakCall(this, &ManagerUI::ActionUnlockSkin));
}

// Grants and selects the skin whose bar was filled. A negative id grants nothing, but the game
// still goes on to the next level.
void ManagerUI::ActionUnlockSkin() {
    const int id = completedPremiumId_;
    if (id >= 0) {
        ButtonItem::SetUnlocked(id, ItemType::premium);
        UserData::selectedPremium = id;
    }
    OnNextLevel();
}

// The skin stays locked while the bar has already moved on, and GetLockedSkinId searches only
// higher ids.
void ManagerUI::OnLoseNewSkinTapped() {
    OnNextLevel();
}

// ---- run report --------------------------------------------------------------------------------

void ManagerUI::ReportSkins() const {
    using engine::RunReport;
    if (skinConfig) {
        // Writes one array of owned ids per item type, empty if none is owned. Without a catalogue
        // these keys are not written, but the selections and progress below still are.
        for (ItemType type : {ItemType::skin, ItemType::premium, ItemType::trail}) {
            nlohmann::json owned = nlohmann::json::array();
            for (const SkinConfig& entry : skinConfig->List(type))
                if (ButtonItem::IsOwned(entry.defaultUnlocked, entry.itemId, type))
                    owned.push_back(entry.itemId);
            RunReport::Set("skins.owned." + std::string(engine::EnumName(type)), owned);
        }
    }
    RunReport::Set("skins.selectedSkin", static_cast<int>(UserData::selectedSkin));
    RunReport::Set("skins.selectedPremium", static_cast<int>(UserData::selectedPremium));
    RunReport::Set("skins.selectedTrail", static_cast<int>(UserData::selectedTrail));
    RunReport::Set("skins.progressPercent", static_cast<int>(UserData::lastShowedPercent));
    RunReport::Set("skins.progressPremiumId", static_cast<int>(UserData::lastShowedPremiumId));
    RunReport::Set("skins.trailTryOutId", trailTryOutId);
}

}  // namespace game
