#pragma once
// Shared by the analytics and remote-configuration tests: a headless Runtime on a temporary data
// folder and a temporary assets folder seeded from tests/toolkit/firebase/data, restartable on the
// same folders (a second start of the app), and a backend that records what the facade sends.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/platform/DateTime.h"
#include "toolkit/firebase/IAnalyticsBackend.h"

namespace firebasetest {

// What the facade handed to its backend, in order.
class RecordingBackend : public OrbToolKit::IAnalyticsBackend {
public:
    struct Event {
        std::string name;
        OrbToolKit::ParamMap params;
    };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;

    void LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) override {
        events.push_back({name, params});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }
    std::vector<std::string> Names() const;
};

class FirebaseFixture : public ::testing::Test {
protected:
    FirebaseFixture();
    ~FirebaseFixture() override;

    // Options of the next (re)start; change them before Start/Restart.
    engine::RuntimeOptions options;

    // A fresh Runtime on the fixture's folders (the first one is made by the constructor).
    void Restart();
    engine::Runtime& runtime() { return *runtime_; }
    const engine::LogSystem& log() { return runtime_->log(); }
    void RunFor(double seconds) { runtime_->RunFor(seconds); }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }

    // Replaces fields of the test settings asset "FirebaseSettingsData" (takes effect for the next
    // Runtime, or for this one if it has not loaded the asset yet).
    void SetSettingsFields(const nlohmann::json& fields);
    void RemoveSettings();

    // Sets the wall clock, then runs OrbFirebase::Instance().Initialize().
    void Initialize(const std::string& localNow = "2024-05-02T10:00:00+07:00");
    // Initialize, then the 2 s dependency wait, then attaches a fresh recording backend.
    RecordingBackend& InitializeAndComplete(const std::string& localNow = "2024-05-02T10:00:00+07:00");

    // Texts of the captured log lines written since `from`.
    std::vector<std::string> LinesSince(size_t from);

    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    std::filesystem::path assetsDir_;
    std::shared_ptr<RecordingBackend> recorder_;

private:
    nlohmann::json settingsFields_;
    std::unique_ptr<engine::Runtime> runtime_;
};

engine::DateTime Local(const std::string& iso8601);

}  // namespace firebasetest
