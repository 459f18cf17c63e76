#pragma once
// A headless Runtime on the shipped assets for start-up tests: the loading scene, the toolkit's
// real bootstrap and the placeholder levels. Remote values are given the way --set gives them.
// The ad manager runs in its debug mode (--ads-debug-mode), so that the chain's timing is not that
// of the ads: a test about the opening ad takes the flag out of options().

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

namespace startuptest {

class StartupFixture : public ::testing::Test {
protected:
    explicit StartupFixture(engine::RuntimeOptions options = {}) : options_(std::move(options)) {
        options_.flags.emplace("--ads-debug-mode", "1");
    }

    // Options of the Runtime made by Start(); `Set` adds a remote value override.
    engine::RuntimeOptions& options() { return options_; }
    void Set(std::string key, std::string value) {
        options_.settings.emplace_back(std::move(key), std::move(value));
    }

    // Makes the Runtime (no scene loaded yet), ending the one made before.
    engine::Runtime& Start() {
        runtime_.reset();
        runtime_ = std::make_unique<engine::Runtime>(options_);
        return *runtime_;
    }
    // Makes the Runtime, loads the loading scene and runs its first frame.
    void StartLoadingScene() {
        Start();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
        Step();
    }

    engine::Runtime& runtime() { return *runtime_; }
    const engine::LogSystem& log() { return runtime_->log(); }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    void RunFor(double seconds) { runtime_->RunFor(seconds); }
    std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Every captured line, for failure messages.
    std::string Lines() const {
        std::string out;
        for (const engine::LogLine& line : runtime_->log().Captured())
            out += "  " + line.text + "\n";
        return out;
    }

private:
    engine::RuntimeOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// The source tree's assets folder.
inline std::filesystem::path SourceAssets() {
    return std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets";
}

// A temporary copy of the shipped assets, for tests that damage or remove one of them. Removed
// with the object.
class AssetsCopy {
public:
    AssetsCopy();
    ~AssetsCopy();
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace startuptest
