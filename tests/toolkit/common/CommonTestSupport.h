#pragma once
// Shared set-up of the common-services tests: a fresh Runtime on a scratch copy of the assets
// (so a test can change or remove the common settings), the device on a local network, and a
// test HTTP server standing in for the internet.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"
#include "support/RuntimeFixture.h"
#include "support/TestHttpServer.h"
#include "toolkit/common/ConnectionResult.h"

namespace OrbToolKit {
// Test failures name the verdict.
inline void PrintTo(ConnectionResult result, std::ostream* out) {
    *out << engine::EnumName(result);
}
}  // namespace OrbToolKit

namespace commontest {

// A scratch assets folder: the shipped settings and the overlay canvas prefab, copied so that a
// test can rewrite or delete CommonSettingsData.json. Removed with the fixture.
class ScratchAssets {
public:
    ScratchAssets() {
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() /
              ("orbcommon-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        const std::filesystem::path source = std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets";
        std::filesystem::create_directories(dir / "prefabs");
        std::filesystem::copy(source / "settings", dir / "settings",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(source / "prefabs" / "OrbCommonCanvas.json",
                                   dir / "prefabs" / "OrbCommonCanvas.json");
    }
    ~ScratchAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path SettingsFile() const { return dir / "settings" / "CommonSettingsData.json"; }

    // Rewrites the common settings: the shipped fields with `changes` merged over them.
    void PatchSettings(const nlohmann::json& changes) const {
        std::ifstream in(SettingsFile());
        nlohmann::json document = nlohmann::json::parse(in);
        for (const auto& [key, value] : changes.items())
            document["fields"][key] = value;
        std::ofstream(SettingsFile()) << document.dump(2);
    }
    void RemoveSettings() const { std::filesystem::remove(SettingsFile()); }

    std::filesystem::path dir;
};

inline engine::RuntimeOptions OptionsFor(const ScratchAssets& assets) {
    engine::RuntimeOptions options;
    options.assetsDir = assets.dir;
    return options;
}

class CommonServicesTest : protected ScratchAssets, public testsupport::RuntimeFixture {
protected:
    CommonServicesTest() : ScratchAssets(), RuntimeFixture(OptionsFor(*this)) {
        // The test machine may have no network at all; the tests decide what the device sees.
        engine::Application::SetReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_TRUE(server.Start());
    }
    // A failing test shows what the run logged.
    ~CommonServicesTest() override {
        if (!HasFailure()) return;
        for (const engine::LogLine& line : log().Captured())
            std::cerr << "  log: " << line.text << "\n";
    }

    static void SetFlightMode(bool on) {
        engine::Application::SetReachabilityOverride(
            on ? engine::NetworkReachability::NotReachable
               : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Waits (real time) until every HTTP request sent so far has finished, so that its answer is
    // handled at the next frame: simulated time then never outruns the local test server.
    static void SettleHttp() {
        engine::HttpClient& http = engine::PlatformServices::Current().http();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http.inFlightCount() > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // One frame of 1/60 s, then the wait for its requests.
    void Frame() {
        Step();
        SettleHttp();
    }
    // Until the answers of the requests sent this frame are applied: a headless run applies them
    // a fixed latency after they were sent, however soon they came.
    void UntilAnswered() { Advance(engine::HttpClientOptions{}.latencySeconds + 1.0 / 60.0); }
    void Advance(double seconds) {
        const double end = runtime().time().realTime + seconds - 1e-9;
        while (runtime().time().realTime < end)
            Frame();
    }

    testsupport::TestHttpServer server;
};

}  // namespace commontest
