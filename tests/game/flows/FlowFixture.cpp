/*
 * Drives a game Runtime in-process for the flow tests and collects what it did. A launch builds
 * the Runtime, loads a scene and steps one frame; the run and wait helpers then advance it a fixed
 * 1/60 s step at a time, and the query helpers read the clock, log, audio calls and level objects.
 * Helpers that use the Runtime need a launch first. The tape belongs to the fixture rather than to
 * a Runtime, so its entries pile up across launches within one test.
 */
#include "FlowFixture.h"

#include <filesystem>

#include "engine/app/InputScriptPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace flowtest {

// Built from the source directory fixed at compile time, so the tests can run from any working
// directory.
std::string ScriptPath(const std::string& name) {
    return (std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "tests" / "game" / "flows" / "data" / name)
        .string();
}

void AnalyticsTape::LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) {
    entries.push_back({engine::Time::unscaledTime(), name, params, {}, false});
}

void AnalyticsTape::SetUserProperty(const std::string& name, const std::string& value) {
    entries.push_back({engine::Time::unscaledTime(), name, {}, value, true});
}

std::vector<const AnalyticsTape::Entry*> AnalyticsTape::Events(const std::string& name) const {
    std::vector<const Entry*> out;
    // The pointers point into `entries`: another recorded event may reallocate the vector, so read
    // them before stepping further.
    for (const Entry& e : entries)
        if (!e.isProperty && e.name == name) out.push_back(&e);
    return out;
}

std::string AnalyticsTape::Param(const Entry& event, const std::string& param) {
    const OrbToolKit::ParamValue* value = event.params.Find(param);
    return value ? OrbToolKit::ParamValueText(*value) : std::string();
}

FlowFixture::FlowFixture() = default;

FlowFixture::~FlowFixture() {
    // Ends the run here, while the tape and the other members still exist.
    runtime_.reset();
}

void FlowFixture::Launch(const std::string& script, std::vector<std::pair<std::string, std::string>> settings,
                         bool offline) {
    engine::RuntimeOptions options;
    options.offline = offline;
    options.dataDir = dataDir;
    // A second launch is a new start of the game: the first run ends before it.
    runtime_.reset();
    // Gameplay flows: every ad request is answered at once, rewards are granted.
    if (adDebugMode) options.flags["--ads-debug-mode"] = "1";
    options.settings = std::move(settings);
    runtime_ = std::make_unique<engine::Runtime>(std::move(options));
    if (!script.empty()) {
        std::string error;
        std::optional<engine::InputScript> loaded = engine::InputScript::Load(ScriptPath(script), error);
        // A failed ASSERT only leaves this function, so the calling test carries on unless it
        // checks for the failure itself.
        ASSERT_TRUE(loaded) << error;
        runtime_->Get<engine::InputScriptPlayer>().Play(*loaded);
    }
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    Step();
    // The bootstrap made the analytics facade in the first frame; what it hands on is recorded.
    OrbToolKit::OrbAnalytics* facade = OrbToolKit::OrbFirebase::Analytics();
    // The facade exists only after the frame above, so the tape can't be attached any earlier.
    ASSERT_NE(facade, nullptr);
    facade->SetBackend(analytics);
}

// Unlike Launch, this attaches no tape and passes on neither `dataDir` nor `adDebugMode`.
void FlowFixture::LaunchScene(const std::string& scene) {
    engine::RuntimeOptions options;
    options.offline = true;
    runtime_ = std::make_unique<engine::Runtime>(std::move(options));
    ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
    Step();
}

void FlowFixture::PlayReplay(const std::string& file) {
    const auto path = std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets" / "replays" / file;
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Load(path.string(), error);
    ASSERT_TRUE(script) << error;
    runtime_->Get<engine::InputScriptPlayer>().Play(*script);
}

bool FlowFixture::RunUntil(const std::function<bool()>& done, double until) {
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met on the last frame still counts.
    while (!done()) {
        if (Now() >= until) return false;
        Step();
    }
    return true;
}

void FlowFixture::RunTo(double until) {
    // The slack absorbs rounding: 18 steps of 1/60 s may sum to just under 0.3, which would
    // otherwise cost a 19th frame.
    while (Now() < until - 1e-9)
        Step();
}

void FlowFixture::PressToStart() {
    std::string error;
    auto tap = engine::InputScript::ParseText(R"([{"t": 0.1, "tap": [540, 700]}])", error);
    ASSERT_TRUE(tap) << error;
    runtime_->Get<engine::InputScriptPlayer>().Play(*tap);
    RunTo(Now() + 0.3);
}

std::optional<double> FlowFixture::RunUntilScene(const std::string& name, double until) {
    if (!RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == name; }, until))
        return std::nullopt;
    return Now();
}

double FlowFixture::Now() {
    return engine::Time::unscaledTime();
}

game::CatMovement* FlowFixture::Cat() {
    return game::CatMovement::instance.Get();
}

game::ManagerUI* FlowFixture::Ui() {
    return game::ManagerUI::Instance();
}

std::vector<game::PoliceController*> FlowFixture::Guards() {
    return engine::FindObjectsOfType<game::PoliceController>(true);
}

std::vector<double> FlowFixture::Plays(const std::string& clip) {
    std::vector<double> times;
    // Without a silent backend the list is empty, just as for a clip that never played.
    if (engine::SilentAudioBackend* audio = runtime_->Get<engine::AudioSystem>().silentBackend())
        for (const engine::AudioCall& call : audio->Plays(clip))
            times.push_back(call.time);
    return times;
}

std::vector<double> FlowFixture::LogTimes(const std::string& fragment) {
    std::vector<double> times;
    // Matches substrings, so "level_1" also finds "level_10".
    for (const engine::LogLine& line : log().Captured())
        if (line.text.find(fragment) != std::string::npos) times.push_back(line.realTime);
    return times;
}

std::string FlowFixture::LogDump() {
    std::string out;
    for (const engine::LogLine& line : log().Captured())
        out += "  " + line.text + "\n";
    return out;
}

}  // namespace flowtest
