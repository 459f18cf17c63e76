#pragma once
// Rate prompt tests: a headless Runtime whose assets folder is a fresh copy of
// tests/toolkit/rate/data plus the shipped prompt canvas, and whose save data lives in a folder of
// its own, so that StartSession() can end the app run and start the next one on the same data.
// UseVariant("Name") installs data/variants/Name.json as the RateGameData settings asset.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "support/RuntimeFixture.h"

namespace ratetest {

class RateFixture : public ::testing::Test {
protected:
    RateFixture()
        : assetsDir_(MakeTempDir("catgetaway-rate-assets")), dataDir_(MakeTempDir("catgetaway-rate-data")) {
        namespace fs = std::filesystem;
        fs::copy(fs::path(CATGETAWAY_SOURCE_DIR) / "tests/toolkit/rate/data", assetsDir_,
                 fs::copy_options::recursive);
        fs::copy_file(fs::path(CATGETAWAY_SOURCE_DIR) / "assets/prefabs/RatePopupCanvas.json",
                      assetsDir_ / "prefabs/RatePopupCanvas.json");
        StartSession();
    }

    ~RateFixture() override {
        runtime_.reset();
        std::filesystem::remove_all(assetsDir_);
        std::filesystem::remove_all(dataDir_);
    }

    // Ends the current app run (if any) and starts the next one on the same save data.
    void StartSession(int screenWidth = 1080, int screenHeight = 1920) {
        runtime_.reset();
        engine::RuntimeOptions options;
        options.assetsDir = assetsDir_;
        options.dataDir = dataDir_;
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        runtime_ = std::make_unique<engine::Runtime>(std::move(options));
    }

    // Installs a settings variant; call it before the prompt is first used in a session.
    void UseVariant(const std::string& name) {
        std::filesystem::create_directories(assetsDir_ / "settings");
        std::filesystem::copy_file(assetsDir_ / "variants" / (name + ".json"),
                                   assetsDir_ / "settings/RateGameData.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    engine::Runtime& runtime() { return *runtime_; }
    const engine::LogSystem& log() { return runtime_->log(); }
    std::string AssetPaths(std::string text) {
        return testsupport::WithAssetsFolder(std::move(text), assetsDir_);
    }

    // The prompt canvases in the scenes, in creation order.
    static std::vector<engine::GameObject*> PromptCanvases() {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* go : engine::GameObject::AllObjects(true))
            if (go->name() == "RatePopupCanvas(Clone)" && !go->IsPendingDestroy()) found.push_back(go);
        return found;
    }
    static int PromptCount() { return static_cast<int>(PromptCanvases().size()); }

    // A screen-space canvas of the scene (a HUD, a popup layer).
    static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder, bool active = true) {
        engine::GameObject* go = engine::GameObject::CreateUI(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        go->SetActive(active);
        return canvas;
    }

private:
    static std::filesystem::path MakeTempDir(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        return mkdtemp(pattern.data());
    }

    std::filesystem::path assetsDir_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace ratetest
