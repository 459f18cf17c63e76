#pragma once
// Whole runs of the game in-process: a fresh headless Runtime on the shipped assets, started the
// way the program starts (the loading scene, the toolkit's start-up chain, the level list), with an
// input script from tests/game/flows/data played from the first frame as `--input` plays it. What
// the run did is read back from the engine itself: the analytics events the facade hands on, the
// silent audio backend's timeline, the log, and the live objects of the level. The ad manager runs
// in its debug mode unless a test turns `adDebugMode` off: ad requests are answered at once and
// rewards granted, as the scripts expect.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "toolkit/firebase/IAnalyticsBackend.h"

namespace game {
class CatMovement;
class ManagerUI;
class PoliceController;
}  // namespace game

namespace flowtest {

// The source tree's folder of input scripts.
std::string ScriptPath(const std::string& name);

// Every event and user property the analytics facade hands on, with the real clock.
class AnalyticsTape : public OrbToolKit::IAnalyticsBackend {
public:
    struct Entry {
        double time = 0;
        std::string name;  // event name, or the user property's name
        OrbToolKit::ParamMap params;
        std::string propertyValue;  // user properties only
        bool isProperty = false;
    };
    std::vector<Entry> entries;

    void LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // The events called `name`, in order.
    std::vector<const Entry*> Events(const std::string& name) const;
    // The text of a parameter of an event; empty when it has none of that name.
    static std::string Param(const Entry& event, const std::string& param);
};

class FlowFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    FlowFixture();
    ~FlowFixture() override;

    // Makes the Runtime (with `settings` as --set pairs), plays the input script `script` (a file
    // name under the data folder; empty for none) and loads the loading scene. The run is offline
    // (no internet check leaves the machine) unless `offline` is false.
    void Launch(const std::string& script, std::vector<std::pair<std::string, std::string>> settings = {},
                bool offline = true);
    // Makes the Runtime and loads the level scene `scene` straight away, as `--scene` does.
    void LaunchScene(const std::string& scene);
    // Plays the input script assets/replays/`file` from now.
    void PlayReplay(const std::string& file);
    engine::Runtime& runtime() { return *runtime_; }
    const engine::LogSystem& log() { return runtime_->log(); }
    void Step() { runtime_->Step(kFrame); }

    // Runs frames until `done` holds (true) or the real clock reaches `until` (false).
    bool RunUntil(const std::function<bool()>& done, double until);
    void RunTo(double until);
    // A tap on the level's joystick area, the first press that starts the level, and 0.3 s after it.
    void PressToStart();
    // Runs until the scene `name` is active; the real clock then, or nullopt when `until` passed.
    std::optional<double> RunUntilScene(const std::string& name, double until);
    static double Now();

    // The live level objects (null while there are none).
    static game::CatMovement* Cat();
    static game::ManagerUI* Ui();
    static std::vector<game::PoliceController*> Guards();

    // Real-clock times at which the clip was played by the silent backend.
    std::vector<double> Plays(const std::string& clip);
    // Real-clock times of the log lines that contain `fragment`.
    std::vector<double> LogTimes(const std::string& fragment);
    std::string LogDump();

    std::shared_ptr<AnalyticsTape> analytics = std::make_shared<AnalyticsTape>();
    // Ad requests are answered at once (the ad manager's debug mode); a flow about ads turns it off
    // before Launch.
    bool adDebugMode = true;
    // The save data folder of the next Launch; empty: a fresh one. A flow that starts the game
    // twice on the same save data sets it.
    std::filesystem::path dataDir;

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace flowtest
