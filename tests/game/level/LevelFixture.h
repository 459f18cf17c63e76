#pragma once
// Level UI tests: a fresh headless Runtime on the shipped assets with three code-built level
// scenes ("TestLevel1" has build index 1, the tutorial), each holding a camera, the "ManagerUI"
// prefab, a stand-in cat and a CanvasLoader, as the real levels do, and "TestCatLevel" with the
// real cat. The ad requests of the level screens go to a recorder, the analytics facade to a
// recording backend, and the MainController is a bare instance (no start-up chain runs).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingAnalytics.h"
#include "engine/core/Core.h"
#include "game/level/LevelAds.h"

namespace game {
class ManagerUI;
class MainController;
}  // namespace game

namespace leveltest {

// One ad request of the level screens, in order. Interstitials and banners complete at once by
// default; rewarded videos complete only when `rewardEarned` says so (or later by hand).
class RecordingLevelAds : public game::LevelAds {
public:
    struct Request {
        std::string kind;  // "interstitial", "popupInterstitial", "directInterstitial", "rewarded",
                           // "bannerCollap", "banner"
        std::string position;
        double time = 0;  // game clock
    };

    std::vector<Request> requests;
    bool completeInterstitials = true;
    bool rewardEarned = true;
    // What IsInterstitialAvailable answers (the manager has none ready by default).
    bool interstitialAvailable = false;
    // Continuations held back (interstitials with completeInterstitials off, rewarded videos whose
    // reward was not earned), in request order.
    std::vector<std::function<void()>> pending;

    void ShowInterstitial(const std::string& position, std::function<void()> continuation) override;
    void ShowRewardedVideo(const std::string& position, std::function<void()> continuation) override;
    void ShowInterstitialDirect(const std::string& position, std::function<void()> closed) override;
    void ShowBannerCollap() override;
    void ForceShowBanner() override;
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    void ShowPopupInterstitial(const std::string& position, std::function<void()> continuation) override;

    std::vector<std::string> Positions(const std::string& kind) const;
    int Count(const std::string& kind) const;

private:
    // Records the request; runs the continuation now or holds it in `pending`.
    void Record(const std::string& kind, const std::string& position, std::function<void()> continuation,
                bool completeNow);
};

// The toolkit as start-up leaves it (the analytics facade and the level tracker exist), with what
// the facade hands on recorded by `analytics`.
void StartToolkitRecording(std::shared_ptr<RecordingAnalytics> analytics);
// The app controller without its start-up chain: a persistent object that is never activated, so
// only its fields are used (isLoadingDone, actionLoadScene). It becomes MainController::instance.
engine::Ref<game::MainController> MakeBareMainController();

class LevelFixture : public ::testing::Test {
public:
    // No network: the internet watchdog then makes no requests.
    static engine::RuntimeOptions Offline() {
        engine::RuntimeOptions options;
        options.offline = true;
        return options;
    }

protected:
    static constexpr const char* kLevel1 = "TestLevel1";
    static constexpr const char* kLevel2 = "TestLevel2";
    static constexpr const char* kLevel3 = "TestLevel3";
    // A level like the others with the shipped "Cat" prefab in place of the stand-in; not in the
    // level list.
    static constexpr const char* kCatLevel = "TestCatLevel";

    explicit LevelFixture(engine::RuntimeOptions options = Offline());
    ~LevelFixture() override;

    engine::Runtime& runtime() { return *runtime_; }
    const engine::LogSystem& log() { return runtime_->log(); }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    void RunFor(double seconds) { runtime_->RunFor(seconds); }

    // Loads a level scene and runs the frame it activates in and the next one (CanvasLoader's
    // Start has run then).
    void LoadLevel(const std::string& name);
    // Sets the saved level counters.
    static void SetProgress(int level, int levelCount);
    // The level-start press: the first joystick press of the level.
    void PressJoystick();
    // A finger tapping the middle of the object at `path` under the ManagerUI prefab, or a point
    // of the screen, through the engine's pointer routing (two frames).
    void Tap(const std::string& path);
    void TapAt(engine::Vector2 point);
    // The same on the middle of any UI object.
    void TapOn(engine::GameObject* target);

    static game::ManagerUI& ui();
    static std::string ActiveScene();
    // Whether a Ref'd object of the UI is active in the hierarchy.
    static bool Shown(const engine::Ref<engine::GameObject>& object);
    // Every live ManagerUI (pending destruction excluded).
    static int ManagerUICount();
    // The clips played so far (the silent audio backend's Play calls), and how often `clip` was.
    std::vector<std::string> PlayedClips();
    int PlayCount(const std::string& clip);

    std::shared_ptr<RecordingLevelAds> ads = std::make_shared<RecordingLevelAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    engine::Ref<game::MainController> mainController;

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace leveltest
