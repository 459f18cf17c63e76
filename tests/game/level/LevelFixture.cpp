/*
 * Builds the headless world in which the level UI tests run and records what the game sends out of
 * it. The constructor starts a runtime, registers the code-built scenes, then puts the ad
 * recorder, the analytics recorder and an inactive main controller in place of the real ones.
 * LoadLevel brings a scene up, and the press and tap helpers feed it input, running a frame after
 * each change so that the game sees it. Ad continuations either run inside the request or wait in
 * a shared list until a test calls them.
 */
#include "LevelFixture.h"

#include <algorithm>

#include "engine/app/Input.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/level/CanvasLoader.h"
#include "game/level/ManagerUI.h"
#include "game/settings/SoundController.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace leveltest {

// ---- recorders ---------------------------------------------------------------------------------

void RecordingLevelAds::Record(const std::string& kind, const std::string& position,
                               std::function<void()> continuation, bool completeNow) {
    // Stored before the continuation runs, so a request made from inside that continuation comes
    // after this one in the list.
    requests.push_back({kind, position, engine::Time::time()});
    if (completeNow) {
        continuation();
    } else {
        // Nothing in this class calls or clears held continuations; a test that wants the ad to
        // finish later invokes them itself.
        pending.push_back(std::move(continuation));
    }
}

void RecordingLevelAds::ShowInterstitial(const std::string& position, std::function<void()> continuation) {
    Record("interstitial", position, std::move(continuation), completeInterstitials);
}

void RecordingLevelAds::ShowPopupInterstitial(const std::string& position,
                                              std::function<void()> continuation) {
    Record("popupInterstitial", position, std::move(continuation), completeInterstitials);
}

void RecordingLevelAds::ShowRewardedVideo(const std::string& position, std::function<void()> continuation) {
    // An unearned reward is parked in `pending` rather than dropped, so a test can still grant it
    // afterwards.
    Record("rewarded", position, std::move(continuation), rewardEarned);
}

void RecordingLevelAds::ShowInterstitialDirect(const std::string& position, std::function<void()> closed) {
    requests.push_back({"directInterstitial", position, engine::Time::time()});
    if (completeInterstitials) {
        closed();
    } else {
        pending.push_back(std::move(closed));
    }
}

void RecordingLevelAds::ShowBannerCollap() {
    // Banner requests have no position and no continuation, so Positions("bannerCollap") yields
    // one empty string per request and `pending` is untouched.
    requests.push_back({"bannerCollap", "", engine::Time::time()});
}
void RecordingLevelAds::ForceShowBanner() {
    requests.push_back({"banner", "", engine::Time::time()});
}

// Keeps request order: interstitial "a", rewarded "b", interstitial "c" gives {"a", "c"} for
// "interstitial".
std::vector<std::string> RecordingLevelAds::Positions(const std::string& kind) const {
    std::vector<std::string> out;
    for (const Request& r : requests)
        if (r.kind == kind) out.push_back(r.position);
    return out;
}

int RecordingLevelAds::Count(const std::string& kind) const {
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(), [&](const Request& r) { return r.kind == kind; }));
}

// ---- fixture -----------------------------------------------------------------------------------

void StartToolkitRecording(std::shared_ptr<RecordingAnalytics> analytics) {
    // Initialize comes before the facade is asked for. If there is still no facade, no backend is
    // set and the recorder receives nothing from here.
    OrbToolKit::OrbFirebase::Instance().Initialize();
    if (OrbToolKit::OrbAnalytics* facade = OrbToolKit::OrbFirebase::Analytics())
        facade->SetBackend(std::move(analytics));
}

engine::Ref<game::MainController> MakeBareMainController() {
    engine::GameObject* holder = engine::GameObject::Create("MainController");
    // Deactivated before the component is added, so the controller never sits on an active object,
    // not even briefly.
    holder->SetActive(false);
    engine::Object::DontDestroyOnLoad(holder);
    engine::Ref<game::MainController> controller = holder->AddComponent<game::MainController>();
    // Assigned by hand, since the start-up chain that belongs to a normal launch does not run
    // here.
    game::MainController::instance = controller;
    return controller;
}

namespace {

// A level scene as the shipped levels lay it out: camera, the ManagerUI prefab, the map with the
// cat's start pose, and the CanvasLoader. The cat is a stand-in (the real one has its own tests),
// or with `realCat` the shipped "Cat" prefab that the CanvasLoader spawns.
void BuildLevelWith(bool realCat) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();

    // Each scene build instantiates the prefab again, so every load after the first brings a
    // second ManagerUI into a world that already has one.
    engine::Instantiate(engine::Resources::LoadPrefab("ManagerUI"));

    // The sound controller the level scenes place, listed after the level UI. Effect i is the tone
    // "effect<i>", music i the tone "music<i>".
    engine::GameObject* sound = engine::GameObject::Create("SoundController");
    auto* effects = sound->AddComponent<engine::AudioSource>();
    auto* music = sound->AddComponent<engine::AudioSource>();
    auto* controller = sound->AddComponent<game::SoundController>();
    for (int i = 0; i < 9; ++i)
        controller->listAudios.push_back(
            engine::AudioClip::Tone("effect" + std::to_string(i), 200.0f + 50 * i, 0.2f));
    for (int i = 0; i < 2; ++i)
        controller->listMusics.push_back(
            engine::AudioClip::Tone("music" + std::to_string(i), 100.0f + 20 * i, 30));
    controller->audioSource = effects;
    controller->audioSourceMusic = music;

    engine::GameObject* map = engine::GameObject::Create("Map");
    engine::GameObject* start = engine::GameObject::Create("CatStart", map->transform());
    // The fields can be filled after AddComponent because the loader's Start runs only in a later
    // frame.
    auto* loader = engine::GameObject::Create("CanvasLoader")->AddComponent<game::CanvasLoader>();
    loader->Map = map->transform();
    loader->CatTransform = start->transform();
    // Leaves `Cat` unassigned, which is the case where the loader spawns the shipped prefab.
    if (realCat) return;
    engine::GameObject* cat = engine::GameObject::Create("Cat", map->transform());
    cat->SetTag("Cat");
    loader->Cat = cat;
}

void BuildLevel() {
    BuildLevelWith(false);
}
void BuildCatLevel() {
    BuildLevelWith(true);
}

}  // namespace

// The recorders are declared with initializers ahead of `runtime_`, so they exist before the
// runtime, and the runtime exists before anything in the body runs.
LevelFixture::LevelFixture(engine::RuntimeOptions options)
    : runtime_(std::make_unique<engine::Runtime>(std::move(options))) {
    engine::SceneManager::RegisterSceneBuilder(kLevel1, BuildLevel, 1);
    engine::SceneManager::RegisterSceneBuilder(kLevel2, BuildLevel, 2);
    engine::SceneManager::RegisterSceneBuilder(kLevel3, BuildLevel, 3);
    engine::SceneManager::RegisterSceneBuilder(kCatLevel, BuildCatLevel, 4);
    // These are static fields that outlive a fixture, so each test writes them anew instead of
    // inheriting what the previous test left.
    game::UserData::LevelConfig = {kLevel1, kLevel2, kLevel3};
    game::UserData::level_start_replay = 2;

    game::LevelAds::Install(ads);
    StartToolkitRecording(analytics);
    // The levels play without a network, but the internet counts as working (the watchdog is off):
    // the offline popup of the level UI stays out of these tests.
    OrbToolKit::OrbCommonConfig::EnableNetworkReachable = false;
    mainController = MakeBareMainController();
}

LevelFixture::~LevelFixture() {
    // The runtime goes down while the recorders and the controller reference are still alive.
    // `runtime_` is the last member, so its declaration order gives the same result; keep both
    // that way.
    runtime_.reset();
}

void LevelFixture::LoadLevel(const std::string& name) {
    // A failed ASSERT leaves only this helper, not the calling test, which carries on with
    // whatever scene is active.
    ASSERT_TRUE(engine::SceneManager::LoadScene(name)) << name;
    Step();
    Step();
    ASSERT_EQ(ActiveScene(), name);
}

// Call it before LoadLevel, as the level start reads the counters. The level number on screen
// follows `levelCount`: SetProgress(2, 3) shows "LEVEL 3".
void LevelFixture::SetProgress(int level, int levelCount) {
    game::UserData::level = level;
    game::UserData::levelCount = levelCount;
}

void LevelFixture::PressJoystick() {
    engine::Joystick* stick = ui().joystick.Get();
    ASSERT_NE(stick, nullptr);
    stick->SetVirtualInput({1, 0});
    // Without this frame the stick would be back at zero before the game had seen the press.
    Step();
    stick->SetVirtualInput({0, 0});
    Step();
}

void LevelFixture::Tap(const std::string& path) {
    engine::Transform* target = ui().transform()->Find(path);
    ASSERT_NE(target, nullptr) << path;
    TapOn(target->gameObject());
}

void LevelFixture::TapAt(engine::Vector2 point) {
    auto& input = runtime().Get<engine::InputSystem>();
    input.PointerDown(0, point);
    // Down and up fall in separate frames, so the press is processed before the release arrives.
    Step();
    input.PointerUp(0, point);
    Step();
}

void LevelFixture::TapOn(engine::GameObject* target) {
    auto* rect = dynamic_cast<engine::RectTransform*>(target->transform());
    ASSERT_NE(rect, nullptr) << target->name() << " is not a UI object";
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    TapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
}

game::ManagerUI& LevelFixture::ui() {
    game::ManagerUI* ui = game::ManagerUI::Instance();
    // The reference below is made from this pointer, so a level with a ManagerUI must be loaded
    // before any helper that goes through ui().
    assert(ui && "no ManagerUI: load a level first");
    return *ui;
}

std::string LevelFixture::ActiveScene() {
    return engine::SceneManager::GetActiveScene().name();
}

// An empty reference counts as not shown, and so does an object that is active itself under an
// inactive parent.
bool LevelFixture::Shown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

int LevelFixture::ManagerUICount() {
    int count = 0;
    // The `true` includes inactive instances. A copy that has asked for its own destruction may
    // still be found, so it is filtered out, whether the component or its whole object is going.
    for (game::ManagerUI* ui : engine::FindObjectsOfType<game::ManagerUI>(true))
        if (!ui->IsPendingDestroy() && !ui->gameObject()->IsPendingDestroy()) ++count;
    return count;
}

// The list grows over the whole test and is not reset by a scene load, so expected counts are
// running totals. Without a silent backend it is empty.
std::vector<std::string> LevelFixture::PlayedClips() {
    std::vector<std::string> clips;
    if (engine::SilentAudioBackend* audio = runtime().Get<engine::AudioSystem>().silentBackend())
        for (const engine::AudioCall& call : audio->Plays())
            clips.push_back(call.clip);
    return clips;
}

int LevelFixture::PlayCount(const std::string& clip) {
    const std::vector<std::string> clips = PlayedClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

}  // namespace leveltest
