#pragma once
// ManagerUI: the in-level screen controller. One lives for the whole run: the first one created (in
// the first level scene, from the "ManagerUI" prefab) keeps itself across scene loads; every later
// copy (each level scene places the prefab again) destroys its own object at once. Each level scene's
// CanvasLoader resets it with ActionStartLevel.
//
// It owns what the player sees around play:
//   level start      joystick, labels, home group, banner request, rate prompt (ActionStartLevel);
//   win / lose       optional interstitial, end-of-level popup, sound, analytics, level advance
//                    (ShowPopupWin / ShowPopupLose, which gameplay calls after setting isWin/isLose);
//   popup buttons    next level, replay, skip a lost level by video, skin shop, settings' rate button.
//
// `inter_level_end_type2` (player data) moves the level-end interstitial: clear, it comes as the win
// or lose popup opens ("Level_Completed", "Level_Lose") and the popup buttons load at once; set, the
// popups open at once and the interstitial comes with the next or replay tap ("Next_Level",
// "Replay_Level").
//
// Gameplay reads the statics `instance`, `isWin`, `isLose` and the fields `joystick`, `level`,
// `trailTryOutId` and `skinConfig`; the Refs below point into the ManagerUI prefab's own canvas.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Canvas;
class Image;
class Joystick;
class Text;
}  // namespace engine

namespace OrbToolKit {
enum class RateOptions : int;  // toolkit/rate/RateOptions.h
}  // namespace OrbToolKit

namespace game {

class CatSkin;                // the cat previews of the reward popups (skins and trails)
struct SkinConfigScriptable;  // the skin and trail catalogue (skins and trails)

class ManagerUI : public engine::Component {
public:
    // The live controller; null before the first level scene and while the Runtime shuts down.
    static engine::Ref<ManagerUI> instance;
    static ManagerUI* Instance() { return instance.Get(); }
    // The level's outcome, set by gameplay (which also reads them to refuse a second outcome) and
    // cleared at every level start.
    static bool isWin;
    static bool isLose;

    // The joystick of the current level, created by ActionStartLevel under goIngameUI (first child);
    // null before the first level start. The cat reads its axes.
    engine::Ref<engine::Joystick> joystick;

    // Popups, menus and overlays of the prefab ("show"/"hide" = activate/deactivate).
    engine::Ref<engine::GameObject> goPopupWin;
    engine::Ref<engine::GameObject> goPopupLose;
    engine::Ref<engine::GameObject> goPopupUnlockTrail;
    engine::Ref<engine::GameObject> goPopupSkinProgress;
    engine::Ref<engine::GameObject> goPopupSkinUnlock;
    engine::Ref<engine::GameObject> goPopupSkinShop;
    // Menu group: hidden with the popups, shown again at the end of the level start.
    engine::Ref<engine::GameObject> goStarMenu;
    // Dimming overlays behind the popup of the same name.
    engine::Ref<engine::GameObject> goOverLayWin;
    engine::Ref<engine::GameObject> goOverLayLose;
    engine::Ref<engine::GameObject> goOverLaySkinProgress;
    engine::Ref<engine::GameObject> goOverLaySkinUnlock;
    engine::Ref<engine::GameObject> goOverLaySkinShop;
    // Home group: shown at level start until the first joystick press; the music picks its clip
    // from whether it is active.
    engine::Ref<engine::GameObject> goHomeUI;
    // The in-game HUD, parent of the joystick.
    engine::Ref<engine::GameObject> goIngameUI;
    // Back button: hidden at level start, shown when play starts.
    engine::Ref<engine::GameObject> btnBack;
    // Reward popups (skins and trails).
    engine::Ref<engine::Image> imageTrailIcon;
    engine::Ref<engine::Text> textSkinProgress;
    // Level captions: "LEVEL <n>" on the win and progress popups, "<n>" on the HUD.
    engine::Ref<engine::Text> txtLevelWin;
    engine::Ref<engine::Text> txtLevelWinProgess;  // data key: spelled as the data spells it
    engine::Ref<engine::Text> textLevel;
    // Progress mask of the skin progress popup; its object is shown again at every level start.
    engine::Ref<engine::Transform> maskTransformSkin;
    engine::Ref<CatSkin> catSkinUnlock;
    engine::Ref<CatSkin> catSkinUnlockProgress;
    std::shared_ptr<const SkinConfigScriptable> skinConfig;

    // The level number shown and reported during this level: UserData::levelCount at level start.
    int level = 1;
    // The trail offered for try-out in this level; -1 for none.
    int trailTryOutId = -1;
    // The skin progress popup reached 100 in this level.
    bool isSkinCompleted = false;
    // The first level start of the run has happened.
    bool checkFirstShowBanner = false;
    // The in-level UI surface (the prefab's root canvas).
    engine::Ref<engine::Canvas> canvasUI;

    // Creation: a second ManagerUI destroys its own object; the first keeps itself across scenes and
    // gives the run report the level's outcome whenever the report is read.
    void Awake() override;
    // First enable: the click sound on every button of this UI tree.
    void OnEnable() override;
    // Stops answering the run report.
    void OnDestroy() override;

    // Level start (the scene's CanvasLoader calls it once per level scene).
    void ActionStartLevel();

    // Win sequence: the interstitial "Level_Completed" unless inter_level_end_type2 is set, then
    // ActionShowPopupWin.
    void ShowPopupWin();
    // Hides the HUD, shows the end-of-level popups, sound 8, the completion analytics, then advances
    // the level counters.
    void ActionShowPopupWin();

    // ---- reward popups after a win (ManagerUIRewards.cpp) ----
    // The popups after a win: the trail popup when the cat took this level's try-out trail, else
    // CheckPopupSkin.
    void ShowEndLevelPopups();
    // The trail popup for trailTryOutId; the next offer starts after it (over again after the
    // catalogue's last trail).
    void ShowPopupTrailUnlock();
    // Closes the trail popup; the skin progress popup while the bar has a target, else the win
    // popup (also when the decision fails).
    void CheckPopupSkin();
    // Fills the premium-skin bar by 25 points in 1 s; at 100 the next target is chosen and the
    // unlock popup follows 0.5 s later.
    void ShowPopupSkinProgress();
    // The unlock popup for the skin whose bar just filled; without a filled bar, the next level.
    void ShowPopupSkinUnlock();
    // Moves the progress target to the first locked premium skin after it (-1 and 100 points when
    // none is left); returns the stored target.
    int GetLockedSkinId();
    // The first locked trail after the last one offered (trail 0 never), kept in trailTryOutId;
    // -1 (trailTryOutId unchanged) when none is left.
    int GetLockedTrailId();
    // The try-out trail was bought by video during the level: unlocked and selected, and no trail
    // popup follows the win.
    void UnlockTryTrail();
    // Trail popup: the rewarded video "popup_unlock_trail", then ActionUnlockTrail.
    void OnUnlockTrailTapped();
    void ActionUnlockTrail();
    // Unlock popup: the rewarded video "popup_unlock_skin", then ActionUnlockSkin (unlock, select,
    // next level); OnLoseNewSkinTapped declines and goes to the next level.
    void OnUnlockSkinTapped();
    void ActionUnlockSkin();
    void OnLoseNewSkinTapped();

    static constexpr int kSkinProgressStep = 25;
    static constexpr int kSkinProgressFull = 100;
    static constexpr float kSkinProgressDuration = 1.0f;
    static constexpr float kSkinUnlockDelay = 0.5f;
    // The progress mask's local y is kMaskBaseY + kMaskPerPoint x points.
    static constexpr float kMaskBaseY = 2.9f;
    static constexpr float kMaskPerPoint = 0.00432f;

    // Lose sequence: hides the billboard, then the interstitial "Level_Lose" unless
    // inter_level_end_type2 is set, then ActionShowPopupLose.
    void ShowPopupLose();
    // Hides the HUD, shows the lose popup and its overlay, sound 6, logs the lost level. The level
    // counters do not move.
    void ActionShowPopupLose();

    // Win popup (and reward popups) continue: the interstitial "Next_Level" when
    // inter_level_end_type2 is set, then ActionNextLevel.
    void OnNextLevel();
    // Loads the scene of the current level (MainController::GetCurrentLevel).
    void ActionNextLevel();
    // Lose popup replay: the interstitial "Replay_Level" when inter_level_end_type2 is set, then
    // ActionReplay.
    void OnReplay();
    // Reloads the scene of the current level (the same one).
    void ActionReplay();
    // Lose popup skip: the rewarded video "level_lose"; once it is earned, the level advances as
    // after a win (no completion analytics) and the next level loads without an interstitial.
    void OnNextLevelLose();
    // HUD skin button: shows the skin shop and its overlay.
    void OnButtonSkinTapped();

    // Settings screen rate button: the rate prompt at "popup_settings", forced.
    void OnSettingRateTapped();
    // The rate prompt whatever its conditions say; PopupClosedMethod is told how it ended.
    void ForceShowRatePopup();
    // The rate prompt if its conditions allow it at `level`.
    void ShowPopup();
    // Only logs "Popup Closed-> Result: <result>, Message: <message> -> Resume Game".
    void PopupClosedMethod(OrbToolKit::RateOptions result, const std::string& message);

    // Hides the billboard camera's object when the level has one.
    void DeactiveBillBoard();

    // Seconds from the first level start to MainController::isLoadingDone, and from each level
    // start to the bottom banner request.
    static constexpr float kLoadingDoneDelay = 0.5f;
    static constexpr float kBannerDelay = 0.1f;
    // Sound effects (SoundController's list): the win and the lose jingles.
    static constexpr int kSoundWin = 8;
    static constexpr int kSoundLose = 6;

private:
    engine::Coroutine SetLoadingDoneAfterDelay();
    engine::Coroutine ShowBannerAfterDelay();
    // Replaces the previous level's joystick with a new one under goIngameUI.
    void SpawnJoystick();
    // Hides every popup, overlay, the menu group and the back button.
    void HideAllPopups();
    // levelCount + 1 and the level sequence's next level; the analytics level property follows
    // unless the sequence wrapped to its replay tail.
    void AdvanceLevel();
    // Runs `action`, after the interstitial at `position` when `withAd` (not at all if this
    // controller is gone by the time the ad closes).
    void AfterInterstitial(bool withAd, const char* position, void (ManagerUI::*action)());
    // Loads the scene that the current level names, with an error line when there is none.
    static void LoadCurrentLevelScene();
    // Writes the level outcome, the level counters, the scene and the popups into the run report.
    void ReportOutcome() const;
    // The skin state in the run report: owned items by type, selections, progress, trailTryOutId.
    void ReportSkins() const;
    // The win popup and its overlay.
    void ShowPopupWinOnly();
    // The progress animation ended at `endValue` for premium skin `target`.
    void OnSkinProgressEnded(int endValue, int target);
    // The premium skin whose bar filled in this level (the unlock popup's offer); -1 for none.
    int completedPremiumId_ = -1;

    bool soundsAdded_ = false;
    engine::EventToken reportToken_ = 0;
};

}  // namespace game
