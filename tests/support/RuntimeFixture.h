#pragma once
// A fresh headless Runtime per test: simulated clocks, a temporary data folder, log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace testsupport {

// `text` with every "assets/" that starts a path replaced by `folder`, as messages name files:
// WithAssetsFolder("assets/scenes/A.json: ...", "/tmp/x") is "/tmp/x/scenes/A.json: ...".
inline std::string WithAssetsFolder(std::string text, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    size_t at = 0;
    while ((at = text.find("assets/", at)) != std::string::npos) {
        const bool startsPath = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(' || text[at - 1] == '\'';
        if (startsPath) {
            text.replace(at, 7, prefix);
            at += prefix.size();
        } else {
            at += 7;
        }
    }
    return text;
}

class RuntimeFixture : public ::testing::Test {
protected:
    // Fixtures that need other options (an assets folder of test data) pass them up:
    // `MyTest() : RuntimeFixture(Options()) {}`.
    explicit RuntimeFixture(engine::RuntimeOptions options = {})
        : runtime_(std::make_unique<engine::Runtime>(std::move(options))) {}

    engine::Runtime& runtime() { return *runtime_; }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    void RunFor(double seconds) { runtime_->RunFor(seconds); }
    void Frames(int n) { runtime_->RunFrames(n); }
    const engine::LogSystem& log() { return runtime_->log(); }
    // `text` with the assets folder's real path: see WithAssetsFolder.
    std::string AssetPaths(std::string text) {
        return WithAssetsFolder(std::move(text), runtime_->assetsDir());
    }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testsupport
