#pragma once
// MainController: the app controller. It sits in the loading scene (build index 0), makes itself
// the one persistent instance and takes the app from launch to the first level:
//
//   when enabled       "Init Main Controller"; 60 fps, no vsync, no screen sleep; starts the
//                      toolkit (OrbFirebase::Initialize) and listens to its two events;
//   fetch done + 1 s   copies the twelve remote values into the player data (UseDataConfig),
//                      creates the ad glue and starts the loading screen's routine;
//   bar full           the age gate (ActionRequestAge), then the loading screen's finish step.
//
// Afterwards it stays alive for the whole run as the holder of the ad glue (adsController), of
// isLoadingDone and of the screen queries. A second MainController (the loading scene loaded
// again) destroys its own object and does nothing else.
//
// The level-sequence queries (GetCurrentLevel and the two gates) read only the player data, so
// they are static: they answer also in a run that started from a level scene.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/SolMobileAdImplement.h"

namespace game {

class MainController : public engine::Component {
public:
    static engine::Ref<MainController> instance;
    // The live controller; null when there is none. Valid for the current call.
    static MainController* Instance() { return instance.Get(); }

    // Set in the scene: the in-game debug panel's root, shown exactly when in-game debugging is
    // allowed (OrbCommonConst::DisableInGameDebug), and the age popup of the loading scene.
    engine::Ref<engine::GameObject> _inGameDebugObj;
    engine::Ref<engine::GameObject> PopupAge;

    // Screen shape when the controller was created: width / height below 0.56 (a tall phone) and
    // above 0.65 (a tablet).
    bool isSmallScreen = false;
    bool isIpadSize = false;
    // Set by the level screens once the first level has started.
    bool isLoadingDone = false;
    // The loading screen's finish step; the age gate (or the age popup) invokes it.
    std::function<void()> actionLoadScene;

    // The game's ad glue, created at start-up; null before. Owned by this controller, so it lives
    // for the whole run.
    SolMobileAdImplement* adsController() const { return _adsController.get(); }

    // The scene name of the current level: LevelConfig[level - 1]. A saved level outside the list
    // is mapped into it by the replay cycle (with a warning); an empty list gives "".
    static std::string GetCurrentLevel();
    // level >= level_start_show_collapsible_banner.
    static bool IsAvaiLableShowCollapsibleBanner();
    // The toolkit's session counter >= session_start_show_open_ads.
    static bool SessionAvailableShowAppOpen();
    // The age gate: shows PopupAge when the remote switch is on and no age was submitted yet,
    // else runs actionLoadScene.
    void ActionRequestAge();
    // width / height < 0.56 and > 0.65, computed on each call.
    static bool ObjResize();
    static bool IsIpad();
    // On a small screen, scales `obj` uniformly to `scaleValue`; otherwise leaves it alone.
    void OnResize(engine::GameObject* obj, float scaleValue) const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static constexpr float kSmallScreenRatio = 0.56f;
    static constexpr float kIpadRatio = 0.65f;
    // Time between the toolkit's "configuration ready" and the game's own start.
    static constexpr float kPluginStartDelay = 1.0f;

private:
    void HandleFirebaseInitDone(bool success);
    void InitPluginsAfterRemoteFetchDone();
    void DelayInitPlugin();
    // Copies the game's twelve remote values into UserData, in their fixed order, and replaces
    // LevelConfig from level_config when it holds a usable list.
    void UseDataConfig();
    // Brings level_start_replay and level back into the range of the level list (with warnings).
    void CheckLevelSequence();
    void InitAds();
    static float ScreenRatio();

    std::unique_ptr<SolMobileAdImplement> _adsController;
    bool enabledOnce_ = false;
    engine::EventToken initializedToken_ = 0;
    engine::EventToken fetchDoneToken_ = 0;
};

}  // namespace game
